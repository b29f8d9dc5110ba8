// What a careless or hostile host may do to the LV2 bundle: refused rates, ports never
// connected, control values that are not numbers or lie outside the range, run(0), and an
// activation after sound, which must start from silence.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "lv2/host/display_probe.h"
#include "lv2/host/lilv_host.h"
#include "lv2/host/reference_render.h"
#include "tovra/reverb/algorithm.h"

namespace corvan::lv2::testing {
namespace {

// Puts an instance through awkward calls and values, then compares what comes out with silence,
// with marker values or with the tool's render, sample for sample. The fixture gives each test its
// own scratch directory, lilv world and 2000-frame input. The usual order is to build a
// HostedInstance, check Valid(), set the controls, activate, and let Process connect the audio
// ports and run. Tests about the ports themselves connect them and call lilv directly instead.
constexpr size_t kFrames = 2000;

class HostileTest : public ::testing::Test {
 protected:
  // The host is built from this directory's path, so scratch has to be declared before host.
  ScratchDirectory scratch{"lv2_hostile"};
  LilvHost host{scratch.Path()};
  StereoSignal input = TestSignal(kFrames);
};

// Standard error of the test process while `body` runs.
template <typename Body>
std::string CaptureStandardError(const std::string& path, Body&& body) {
  // Text already buffered belongs to the real standard error, so it is pushed out before the
  // descriptor is switched. Switching the descriptor, not a C++ stream, also catches what the
  // plug-in's binary writes through a runtime of its own.
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  // O_TRUNC lets every case reuse one path without seeing the text of the case before.
  const int file = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  ::dup2(file, STDERR_FILENO);
  body();
  // Whatever body left in the buffer must reach the file before the descriptor is put back.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  std::ifstream captured(path);
  std::stringstream text;
  text << captured.rdbuf();
  return text.str();
}

TEST_F(HostileTest, RatesTheProductRefusesFailInstantiation) {
  struct Case {
    double rate;
    const char* message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {1, "corvan: Tovra Reverb: unsupported sample rate 1\n"},
           {1e9, "corvan: Tovra Reverb: unsupported sample rate 1e+09\n"},
       }) {
    for (const char* uri : kPluginURIs) {
      // Starts as true so that only an instantiation that really failed can satisfy the check
      // below.
      bool valid = true;
      const std::string text = CaptureStandardError(scratch.Path() + "/stderr", [&] {
        HostedInstance instance(host, uri, c.rate, 512);
        valid = instance.Valid();
      });
      EXPECT_FALSE(valid) << uri << " at " << c.rate;
      // The whole text is compared, so a second message or a stray warning fails the test as well
      // as a wrong one.
      EXPECT_EQ(text, c.message) << uri;
    }
  }
}

TEST_F(HostileTest, PortsNeverConnectedGiveSilence) {
  HostedInstance instance(host, kNormalURI, kRate, 512);
  ASSERT_TRUE(instance.Valid());
  lilv_instance_activate(instance.Instance());
  lilv_instance_run(instance.Instance(), 256);  // nothing connected but the controls
  // The buffers start at 7, so a zero afterwards proves that the run wrote the frame and did not
  // just leave it alone. The inputs are still unconnected here.
  std::vector<float> left(700, 7.0f), right(700, 7.0f);
  instance.ConnectAudio("out_left", left.data());
  instance.ConnectAudio("out_right", right.data());
  lilv_instance_run(instance.Instance(), 700);  // longer than the context: two pieces
  for (size_t i = 0; i < 700; ++i) {
    ASSERT_EQ(left[i], 0.0f) << i;
    ASSERT_EQ(right[i], 0.0f) << i;
  }
}

TEST_F(HostileTest, ControlValuesAreClampedAndNonNumbersIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float t60, mix, algorithm;
    // Extra arguments for the tool that describe the values expected to take effect; an empty list
    // renders its defaults.
    std::vector<std::string> reference;
  };
  // An infinity counts as not a number, so plus infinity for t60 gives the default and not the
  // upper limit 5000. Finite values go to the nearest limit: t60 1e6 becomes 5000 and -1 becomes
  // 10, mix -50 becomes 0 and 1000 becomes 100, algorithm 99 becomes 4 and -3 becomes 0.
  const std::vector<Case> cases = {
      {"not numbers: the defaults stay", nan, nan, nan, {}},
      {"infinities: the defaults stay",
       std::numeric_limits<float>::infinity(),
       -std::numeric_limits<float>::infinity(),
       nan,
       {}},
      {"beyond the range: clamped",
       1e6f,
       -50,
       99,
       {"--set", "T60=5000", "--set", "Mix=0", "--set", "Algorithm=4"}},
      {"below the range: clamped",
       -1,
       1000,
       -3,
       {"--set", "T60=10", "--set", "Mix=100", "--set", "Algorithm=0"}},
  };
  for (const Case& c : cases) {
    HostedInstance instance(host, kNormalURI, kRate, 512);
    ASSERT_TRUE(instance.Valid());
    instance.Control("t60") = c.t60;
    instance.Control("mix") = c.mix;
    instance.Control("algorithm") = c.algorithm;
    lilv_instance_activate(instance.Instance());
    const StereoSignal lv2 = instance.Process(input, {512});
    const StereoSignal reference = RenderWithTool(scratch.Path(), input, 0, 512, c.reference);
    EXPECT_TRUE(lv2.left == reference.left && lv2.right == reference.right) << c.what;
  }
}

TEST_F(HostileTest, RunOfNoFramesWritesNothing) {
  HostedInstance instance(host, kNormalURI, kRate, 512);
  ASSERT_TRUE(instance.Valid());
  lilv_instance_activate(instance.Instance());
  // The outputs hold a marker value, so a single written sample would show up in the comparisons
  // after the run.
  std::vector<float> in(16, 0.5f), left(16, 7.0f), right(16, 7.0f);
  instance.ConnectAudio("in_left", in.data());
  instance.ConnectAudio("in_right", in.data());
  instance.ConnectAudio("out_left", left.data());
  instance.ConnectAudio("out_right", right.data());
  lilv_instance_run(instance.Instance(), 0);
  EXPECT_EQ(left, std::vector<float>(16, 7.0f));
  EXPECT_EQ(right, std::vector<float>(16, 7.0f));
  // And the sound afterwards is the sound without it.
  const StereoSignal reference = RenderWithTool(scratch.Path(), input, 0, 512, {});
  // The instance is not activated again in between, so a match with a fresh render shows that
  // run(0) did not move the engine's state on.
  const StereoSignal lv2 = instance.Process(input, {512});
  EXPECT_TRUE(lv2.left == reference.left && lv2.right == reference.right);
}

TEST_F(HostileTest, ActivationClearsTheTail) {
  HostedInstance instance(host, kNormalURI, kRate, 512);
  ASSERT_TRUE(instance.Valid());
  instance.Control("t60") = 5000;
  const StereoSignal sound = TestSignal(2 * kFrames);  // sound, then silence
  const StereoSignal silence{std::vector<float>(kFrames), std::vector<float>(kFrames)};
  // Silence means exact zeros; even a very faint tail counts as sound.
  auto silent = [](const StereoSignal& signal) {
    for (size_t i = 0; i < signal.Frames(); ++i) {
      if (signal.left[i] != 0 || signal.right[i] != 0) return false;
    }
    return true;
  };
  lilv_instance_activate(instance.Instance());
  instance.Process(sound, {512});
  // Without this check the last one would prove nothing, since an engine with no tail would pass
  // it too.
  EXPECT_FALSE(silent(instance.Process(silence, {512})));  // the tail rings on
  lilv_instance_deactivate(instance.Instance());
  lilv_instance_activate(instance.Instance());
  EXPECT_TRUE(silent(instance.Process(silence, {512})));
}

TEST_F(HostileTest, OutputStaysFiniteForASignalBeyondTheFloatRange) {
  // Full-scale float square waves at the longest T60, where the engine's sums would overflow:
  // its own signal guard must keep the output finite in the LV2 binary too.
  StereoSignal loud;
  for (size_t i = 0; i < kFrames; ++i) {
    // The sign flips every 7 frames: frames 0 to 6 are -3e38, frames 7 to 13 are 3e38. One value
    // still fits in a float, whose limit is about 3.4e38, but the sum of two does not.
    const float value = (i / 7) % 2 != 0 ? 3e38f : -3e38f;
    loud.left.push_back(value);
    loud.right.push_back(-value);
  }
  for (int algorithm = 0; algorithm < tovra::reverb::kAlgorithmCount; ++algorithm) {
    HostedInstance instance(host, kNormalURI, kRate, 512);
    ASSERT_TRUE(instance.Valid());
    instance.Control("t60") = 5000;
    instance.Control("mix") = 100;
    instance.Control("algorithm") = static_cast<float>(algorithm);
    lilv_instance_activate(instance.Instance());
    // The 2000 frames run as 512, 3, 512, 3, 512, 3 and a last 455.
    const StereoSignal output = instance.Process(loud, {512, 3});
    for (size_t i = 0; i < kFrames; ++i) {
      ASSERT_TRUE(std::isfinite(output.left[i]) && std::isfinite(output.right[i]))
          << "algorithm " << algorithm << " frame " << i;
    }
  }
}

// The DSP binary must run where there is no display and no font: it never connects to a
// display, never starts the font rasterizer and opens no socket.
TEST_F(HostileTest, RunsWithoutADisplayOrFonts) {
  ::unsetenv("DISPLAY");
  // Counts the open descriptors whose link under /proc/self/fd starts with "socket:". The entries
  // "." and ".." are no links, so readlink fails on them and they are passed over.
  auto sockets = [] {
    int count = 0;
    DIR* directory = ::opendir("/proc/self/fd");
    while (dirent* entry = ::readdir(directory)) {
      // readlink writes no terminator; the zeroed array and the one byte held back supply it.
      char target[256] = {};
      const std::string link = std::string("/proc/self/fd/") + entry->d_name;
      if (::readlink(link.c_str(), target, sizeof(target) - 1) > 0 &&
          std::string(target).starts_with("socket:")) {
        ++count;
      }
    }
    ::closedir(directory);
    return count;
  };
  // Taken before the instance exists and compared with a later count, because the test process may
  // hold sockets of its own.
  const int before = sockets();
  HostedInstance instance(host, kRetainedURI, kRate, 512);
  ASSERT_TRUE(instance.Valid());
  lilv_instance_activate(instance.Instance());
  const StereoSignal output = instance.Process(input, {512});
  // Sound must have come out, or the zero counts below could simply mean that nothing ran.
  EXPECT_NE(output.left, std::vector<float>(kFrames, 0.0f));
  lilv_instance_deactivate(instance.Instance());
  // The instance is deactivated but still alive, so a socket it holds would still be counted.
  EXPECT_EQ(sockets(), before);
  // The counters are never reset, so calls made earlier in this process count here too.
  EXPECT_EQ(DisplayConnections(), 0);
  EXPECT_EQ(FontRasterizerStarts(), 0);
}

}  // namespace
}  // namespace corvan::lv2::testing
