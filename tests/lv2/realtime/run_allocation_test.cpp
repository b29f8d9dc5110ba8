// The LV2 binary's run allocates nothing: loaded with dlopen and driven through its descriptor
// as a host's audio thread drives it (changed controls, values out of range and not numbers,
// runs of 0, 1 and more frames than the context holds, ports reconnected and disconnected),
// with the allocation counter open around the runs only. The binary's own C++ runtime calls the
// C allocator, which the counter replaces outside AddressSanitizer builds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bridge_realtime/allocation_counter.h"
#include "lv2/core/lv2.h"

namespace corvan::lv2::testing {
namespace {

TEST(LV2Realtime, RunAllocatesNothing) {
  void* library = dlopen(TOVRA_LV2_BINARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  ASSERT_NE(library, nullptr) << dlerror();
  auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
  ASSERT_NE(entry, nullptr);
  for (uint32_t classIndex = 0; classIndex < 2; ++classIndex) {
    const LV2_Descriptor* descriptor = entry(classIndex);
    ASSERT_NE(descriptor, nullptr);
    const LV2_Feature* features[] = {nullptr};
    LV2_Handle handle = descriptor->instantiate(descriptor, 48000, "", features);
    ASSERT_NE(handle, nullptr);
    std::vector<float> in(10000, 0.25f), left(10000), right(10000);
    float t60 = 500, mix = 30, algorithm = 0;
    float* ports[] = {in.data(), in.data(), left.data(), right.data(), &t60, &mix, &algorithm};
    for (uint32_t port = 0; port < 7; ++port) descriptor->connect_port(handle, port, ports[port]);
    descriptor->activate(handle);
    descriptor->run(handle, 64);  // the first run applies every control

    size_t allocations = 0;
    {
      corvan::testing::CountAllocations counter;
      const float nan = std::numeric_limits<float>::quiet_NaN();
      const struct {
        float t60, mix, algorithm;
        uint32_t frames;
      } runs[] = {{900, 40, 3, 512}, {900, 40, 3, 1},   {nan, 200, 9, 0},
                  {20, -5, 1, 9000}, {4999, 99, 4, 37}, {4999, 99, 2, 4097}};
      for (const auto& run : runs) {
        t60 = run.t60;
        mix = run.mix;
        algorithm = run.algorithm;
        descriptor->connect_port(handle, 2, left.data() + 1);
        descriptor->run(handle, run.frames);
      }
      descriptor->connect_port(handle, 0, nullptr);  // unconnected: silence in
      descriptor->connect_port(handle, 3, nullptr);  // unconnected: scratch out
      descriptor->run(handle, 5000);
      allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u) << "class " << classIndex;
    descriptor->deactivate(handle);
    descriptor->cleanup(handle);
  }
}

}  // namespace
}  // namespace corvan::lv2::testing
