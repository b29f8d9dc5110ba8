// Each reader thread owns one slot whose sequence is odd while the thread is inside a section.
// The pairing with a writer is Dekker's: the reader stores its sequence and then loads the
// record pointer; the writer stores the pointer and then loads the sequences. Both sides need a
// full barrier between their store and their load; the reader's is only a compiler barrier
// because the writer's membarrier forces one on every thread of the process at that moment.
#include "bridge/reader_sections.h"

#include <linux/membarrier.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace corvan::bridge {
namespace {

constexpr size_t kSlotCount = 64;

using readers::slot;

// Constant-initialized, so sections work before any dynamic initializer of the library ran.
std::array<slot, kSlotCount> slots;
std::atomic<int> sharedReaders{0};  // readers without a slot
// Set once the thread-exit key exists; threads claim slots only from then on.
std::atomic<bool> slotsReady{false};
pthread_key_t slotReleaseKey;

void releaseSlot(void* claimed) {
  static_cast<slot*>(claimed)->claimed.store(false, std::memory_order_release);
}

// Deletes the thread-exit key when the library is unloaded: a host thread that ends after
// the host closed the library must not be sent into code that is no longer mapped. Threads
// that enter a section after that take the shared count.
struct keyDeletion {
  ~keyDeletion() {
    if (slotsReady.exchange(false, std::memory_order_acq_rel)) pthread_key_delete(slotReleaseKey);
  }
} deleteKeyAtUnload;

slot* claimSlot() {
  for (slot& candidate : slots) {
    bool expected = false;
    if (candidate.claimed.load(std::memory_order_relaxed)) continue;
    if (candidate.claimed.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
      // The key's destructor gives the slot back when the thread ends.
      if (pthread_setspecific(slotReleaseKey, &candidate) != 0) {
        releaseSlot(&candidate);
        return nullptr;
      }
      return &candidate;
    }
  }
  return nullptr;
}

// A full barrier: a locked read-modify-write, which the thread sanitizer understands (it
// rejects the fence instruction) and which orders loads after stores like a fence does.
void fullBarrier() noexcept {
  static std::atomic<int> barrierWord{0};
  barrierWord.fetch_add(0, std::memory_order_seq_cst);
}

void readerBarrier() noexcept {
  if (readers::asymmetric.load(std::memory_order_relaxed)) {
    std::atomic_signal_fence(std::memory_order_seq_cst);
  } else {
    fullBarrier();
  }
}

// False when the barrier could not be run: readers may then not have been ordered.
bool writerBarrier() {
  if (readers::asymmetric.load(std::memory_order_relaxed)) {
    return syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
  }
  fullBarrier();
  return true;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constinit
    __attribute__((tls_model("initial-exec"))) thread_local readers::threadState readers::self;
#else
constinit thread_local readers::threadState readers::self;
#endif
std::atomic<bool> readers::asymmetric{false};

void prepareReaderSections() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (pthread_key_create(&slotReleaseKey, releaseSlot) == 0) {
      slotsReady.store(true, std::memory_order_release);
    }
#if !defined(__SANITIZE_THREAD__)  // the thread sanitizer does not know the system's barrier
    if (syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0) {
      readers::asymmetric.store(true, std::memory_order_seq_cst);
    }
#endif
  });
}

void readers::enterSlowly(threadState& state) noexcept {
  if (state.claimedSlot == nullptr && !state.claimFailed &&
      slotsReady.load(std::memory_order_acquire)) {
    state.claimedSlot = claimSlot();
    state.claimFailed = state.claimedSlot == nullptr;
  }
  if (slot* own = state.claimedSlot) {
    own->sequence.store(own->sequence.load(std::memory_order_relaxed) + 1,
                        std::memory_order_relaxed);
    readerBarrier();
  } else {
    sharedReaders.fetch_add(1, std::memory_order_seq_cst);
  }
}

void readers::leaveShared() noexcept { sharedReaders.fetch_sub(1, std::memory_order_release); }

readerSnapshot readerSnapshot::Take() {
  readerSnapshot snapshot;
  if (!writerBarrier()) {
    // Without the barrier nobody can be proven gone: the snapshot never clears, and what it
    // guards is kept rather than freed under a reader.
    snapshot.inside_.emplace_back(kSlotCount, 0);  // a slot that never leaves
    return snapshot;
  }
  for (size_t index = 0; index < kSlotCount; ++index) {
    const uint64_t sequence = slots[index].sequence.load(std::memory_order_acquire);
    if ((sequence & 1) != 0) snapshot.inside_.emplace_back(index, sequence);
  }
  snapshot.sharedInside_ = sharedReaders.load(std::memory_order_acquire) != 0;
  return snapshot;
}

bool readerSnapshot::AllLeft() const {
  for (const auto& [index, sequence] : inside_) {
    if (index >= kSlotCount) return false;
    if (slots[index].sequence.load(std::memory_order_acquire) == sequence) return false;
  }
  return !sharedInside_ || sharedReaders.load(std::memory_order_acquire) == 0;
}

}  // namespace corvan::bridge
