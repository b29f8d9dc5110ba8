// Reader sections: how the audio thread reads records that the main thread replaces (the
// instance table, an instance's processing resources) without a lock and without an atomic
// read-modify-write per call. A reader announces itself in a slot of its own thread and only
// the owning thread ever writes that slot, so entering and leaving are plain stores; the
// ordering they need against a writer's publication is paid by the writer, which runs a
// process-wide memory barrier (membarrier) before it looks at the slots. Where the system
// offers no such barrier, readers fall back to a full fence.
//
// A writer publishes its new record, then takes a readerSnapshot: the readers that may still
// see the old one. The old record may be freed once the snapshot's readers have all left
// their sections (`AllLeft`); a reader that enters later sees the new record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvan::bridge {

// [any thread] Inside one for its whole life. Sections nest on a thread; only the outermost
// announces. Allocation-free, lock-free; a thread's first section claims its slot.
class readerSection {
 public:
  readerSection() noexcept;
  ~readerSection();
  readerSection(const readerSection&) = delete;
  readerSection& operator=(const readerSection&) = delete;

 private:
  void* thread_;  // the thread's own record, looked up once per section
};

// [writer thread, never from inside a section] Which readers were inside a section at the
// moment it was taken; take it after publishing the record that replaces an old one.
class readerSnapshot {
 public:
  static readerSnapshot Take();
  // True once every reader the snapshot saw inside has left that section. Also true for a
  // snapshot that saw nobody.
  bool AllLeft() const;

 private:
  // (slot index, the slot's sequence while inside) of each reader seen inside.
  std::vector<std::pair<size_t, uint64_t>> inside_;
  // Readers without a slot of their own (more threads than slots) are only counted: such a
  // snapshot clears when the count is next seen at zero.
  bool sharedInside_ = false;
};

// Call once a writer of some record exists, before any reader can find one of its records:
// sets up the process-wide barrier when the system offers it. Idempotent, thread-safe.
void prepareReaderSections();

}  // namespace corvan::bridge
