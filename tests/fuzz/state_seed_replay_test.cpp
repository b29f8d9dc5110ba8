// The state fuzz target's seeds, replayed in the ordinary build under the target's own checks:
// every seed of program N loads and leaves the parameters at program N's values, and a seed
// whose stream breaks is refused with the parameters as they were. Seeds are named
// "v<version>-program<N>-mode<M>" with "-break<offset>" for a stream that breaks (fuzz_seeds.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "fuzz_instance.h"
#include "state_input.h"

namespace corvan::fuzz {
namespace {

constexpr vst3::ParamID kProgramParameter = 3;

std::vector<double> parameters(Instance& instance) {
  std::vector<double> values;
  for (vst3::ParamID id = 0; id <= kProgramParameter; ++id) {
    values.push_back(instance.controller->vtbl->getParamNormalized(instance.controller, id));
  }
  return values;
}

// What selecting `program` on a fresh instance gives: the values the seed was made from.
std::vector<double> programValues(int program) {
  Instance fresh;
  fresh.controller->vtbl->setParamNormalized(fresh.controller, kProgramParameter, program / 4.0);
  return parameters(fresh);
}

std::vector<uint8_t> bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StateSeedReplayTest, EverySeedLoadsItsProgramOrIsRefusedWhole) {
  const std::regex name(R"(v[12]-program([0-4])-mode\d+(-break\d+)?)");
  std::vector<double> untouched;
  {
    Instance fresh;
    untouched = parameters(fresh);
  }
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TOVRA_STATE_SEED_DIRECTORY)) {
    const std::string seed = entry.path().filename().string();
    std::smatch parts;
    if (!std::regex_match(seed, parts, name)) continue;
    ++replayed;
    const std::vector<uint8_t> bytes = bytesOf(entry.path());
    ASSERT_FALSE(bytes.empty()) << seed;
    Instance instance;
    const vst3::tresult result = CheckStateInput(instance, bytes.data(), bytes.size());
    if (parts[2].matched) {
      EXPECT_EQ(result, vst3::kResultFalse) << seed;
      EXPECT_EQ(parameters(instance), untouched) << seed;
    } else {
      EXPECT_EQ(result, vst3::kResultOk) << seed;
      EXPECT_EQ(parameters(instance), programValues(std::stoi(parts[1].str()))) << seed;
    }
  }
  // An empty or misplaced corpus would otherwise pass without replaying anything.
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace corvan::fuzz
