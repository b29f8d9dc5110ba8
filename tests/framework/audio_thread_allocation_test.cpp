// The audio-thread paths allocate nothing: parameter values, the change store, channel
// operations and event queues within their reserved capacity. This binary replaces the global
// operator new to count allocations made on the calling thread while a guard is up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <utility>

#include "framework/bus/configuration.h"
#include "framework/param/builder.h"
#include "framework/process/context.h"

namespace {
thread_local bool countingAllocations = false;
thread_local int allocationCount = 0;

// Counts the allocations made on this thread during its lifetime.
class AllocationGuard {
 public:
  AllocationGuard() {
    allocationCount = 0;
    countingAllocations = true;
  }
  ~AllocationGuard() { countingAllocations = false; }
  int Count() const { return allocationCount; }
};
}  // namespace

// Every throwing and non-throwing form is replaced, with default visibility, so that the shared
// libraries of the test (the C++ runtime, GoogleTest) and this binary's own code use one
// malloc/free pair despite -fvisibility=hidden. The deletes stay out of line: inlined into a
// delete-expression, GCC would pair the free() with the new-expression and report a mismatch
// that this pair does not have.
#define REPLACEMENT [[gnu::visibility("default")]]
#define REPLACEMENT_DELETE [[gnu::noinline, gnu::visibility("default")]]

namespace {
void* countedAllocation(std::size_t size) noexcept {
  if (countingAllocations) ++allocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
void* countedAllocationOrThrow(std::size_t size) {
  if (void* memory = countedAllocation(size)) return memory;
  throw std::bad_alloc();
}
}  // namespace

REPLACEMENT void* operator new(std::size_t size) { return countedAllocationOrThrow(size); }
REPLACEMENT void* operator new[](std::size_t size) { return countedAllocationOrThrow(size); }
REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return countedAllocation(size);
}
REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return countedAllocation(size);
}
REPLACEMENT_DELETE void operator delete(void* memory) noexcept { std::free(memory); }
REPLACEMENT_DELETE void operator delete[](void* memory) noexcept { std::free(memory); }
REPLACEMENT_DELETE void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
REPLACEMENT_DELETE void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
REPLACEMENT_DELETE void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
REPLACEMENT_DELETE void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

namespace corvan {
namespace {

TEST(AudioThreadAllocationTest, BlockWorkAllocatesNothing) {
  auto registry = param::NewRegistry();
  auto mix = param::New(1, "Mix").Range(0, 100).Build();
  auto mode = param::Choice(2, "Mode", {{0, "A", {}}, {1, "B", {}}}).Build();
  ASSERT_FALSE(registry->Add({mix, mode}));
  bus::Configuration buses = bus::NewEffectStereo();
  process::Context context(64, registry);
  std::vector<float> left(64, 0.5f), right(64, 0.25f), outLeft(64), outRight(64);
  context.Input.reserve(2);
  context.Output.reserve(2);
  std::vector<midi::Event> drained;
  drained.reserve(midi::defaultQueueCapacity);

  AllocationGuard guard;
  for (int block = 0; block < 3; ++block) {
    context.ResetParameterChanges();
    context.ClearAllEvents();
    context.Input.clear();
    context.Output.clear();
    context.Input.push_back(left);
    context.Output.push_back(outLeft);
    context.Input.push_back(right);
    context.Output.push_back(outRight);
    context.SetNumSamples(64);
    for (int32_t i = 0; i < 300; ++i) {  // more than the store holds: coalesce and drop
      context.AddParameterChange(static_cast<uint32_t>(i % 3), 0.001 * i, 63 - i % 64);
    }
    context.SortParameterChanges();
    for (const process::ParameterChange& change : context.GetParameterChanges()) {
      context.ApplyParameterChange(change);
    }
    for (int32_t i = 0; i < 100; ++i) context.AddInputEvent(midi::NewNoteOn(0, 60, 90, i % 7));
    context.AddOutputEvent(midi::NewNoteOn(0, 61, 90, 3));
    drained.clear();
    context.AppendOutputEvents(drained);
    mix->SetPlain(42);
    // Reading values allocates nothing either: Mix as just set, Mode as the last of its
    // changes the store kept (the one of i = 65) left it.
    EXPECT_EQ(mix->GetPlain(), 42);
    EXPECT_EQ(registry->GetNormalized(2), std::make_pair(0.065, true));
    EXPECT_TRUE(buses.AudioBuses()[0].Active());
    EXPECT_FALSE(buses.SetBusActive(bus::MediaTypeAudio, bus::DirectionOutput, 0, true));
    context.PassThrough();
    auto frame = context.InputFrame(3);
    context.OutputFrame()[0] = frame[0];
    context.WriteOutputFrame(3);
    context.Clear();
  }
  EXPECT_EQ(guard.Count(), 0);
  EXPECT_EQ(context.DroppedParameterChanges() + context.CoalescedParameterChanges(), 172u);
}

TEST(AudioThreadAllocationTest, TheGuardSeesAllocations) {
  AllocationGuard guard;
  auto* leaked = new std::vector<int>(100);
  delete leaked;
  EXPECT_EQ(guard.Count(), 2);
}

}  // namespace
}  // namespace corvan
