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

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvan::bridge {

namespace readers {

struct alignas(64) slot {  // one cache line each: slots of busy threads never share one
  std::atomic<uint64_t> sequence{0};
  std::atomic<bool> claimed{false};
};

// A thread's own record: its slot once claimed, and how deeply it is nested in sections.
struct threadState {
  slot* claimedSlot = nullptr;
  int depth = 0;
  bool claimFailed = false;
};

// Under AddressSanitizer the library's thread-local block is placed in the static TLS area:
// its leak checker records a bogus range for a dlopen'ed module's dynamic TLS block on this
// system's C library and faults while scanning it at exit. The ordinary build keeps the default
// model, so that a host loading many plug-ins never runs out of static TLS space for us.
#if defined(__SANITIZE_ADDRESS__)
extern constinit __attribute__((tls_model("initial-exec"))) thread_local threadState self;
#else
extern constinit thread_local threadState self;
#endif

// Set once the process-wide barrier is registered; readers then need only a compiler barrier.
extern std::atomic<bool> asymmetric;

// The outermost entry of a thread without a claimed slot, or without the barrier: claims a
// slot, or counts the thread as a shared reader.
void enterSlowly(threadState& state) noexcept;
// The outermost exit of a thread that entered as a shared reader.
void leaveShared() noexcept;

}  // namespace readers

// [any thread] Inside one for its whole life. Sections nest on a thread; only the outermost
// announces. Allocation-free, lock-free; a thread's first section claims its slot. Inline for
// the common entry and exit, a thread with its slot: the audio thread enters one per block.
class readerSection {
 public:
  readerSection() noexcept : thread_(ownThreadState()) {
    readers::threadState& state = *thread_;
    if (state.depth++ > 0) return;
    readers::slot* const own = state.claimedSlot;
    if (own != nullptr && readers::asymmetric.load(std::memory_order_relaxed)) [[likely]] {
      // Only this thread writes its slot: a load and a store, no read-modify-write. The
      // writer's process-wide barrier orders it against the record loads that follow.
      own->sequence.store(own->sequence.load(std::memory_order_relaxed) + 1,
                          std::memory_order_relaxed);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      return;
    }
    readers::enterSlowly(state);
  }
  ~readerSection() {
    readers::threadState& state = *thread_;
    if (--state.depth > 0) return;
    // Release: everything read inside comes before a writer's free.
    if (readers::slot* const own = state.claimedSlot) [[likely]] {
      own->sequence.store(own->sequence.load(std::memory_order_relaxed) + 1,
                          std::memory_order_release);
    } else {
      readers::leaveShared();
    }
  }
  readerSection(const readerSection&) = delete;
  readerSection& operator=(const readerSection&) = delete;

 private:
  // &readers::self, hidden from the optimizer: it would otherwise drop the kept pointer and look
  // the thread-local record up again when the section ends, a second call into the dynamic
  // linker on every process call.
  static readers::threadState* ownThreadState() noexcept {
    readers::threadState* state = &readers::self;
    asm("" : "+r"(state));
    return state;
  }

  readers::threadState* thread_;  // the thread's own record, looked up once per section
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
