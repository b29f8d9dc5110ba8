// Writes the seed corpora of the fuzz targets: for the state target, the real state of every
// factory program in both format versions, each behind a few mode bytes; for the others, a few
// small inputs that reach their main paths. Usage: fuzz_seeds CORPUS_DIRECTORY (the directory
// that holds one subdirectory per target).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_instance.h"

namespace {

namespace vst3 = corvan::vst3;

void writeSeed(const std::filesystem::path& directory, const std::string& name,
               const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(directory);
  std::ofstream out(directory / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) corvan::fuzz::fail("cannot write a seed");
}

constexpr size_t kVersionOffset = 6;
constexpr size_t kCountOffset = 10;

size_t parameterCount(const std::vector<uint8_t>& state) {
  return size_t{state[kCountOffset]} | (size_t{state[kCountOffset + 1]} << 8);
}

// The same state in the first format version: version 1 and no length field, the custom block
// running to the end.
std::vector<uint8_t> versionOne(std::vector<uint8_t> state) {
  const size_t count = parameterCount(state);
  const size_t lengthOffset = 14 + 12 * count + 4;
  state[kVersionOffset] = 1;
  state.erase(state.begin() + static_cast<std::ptrdiff_t>(lengthOffset),
              state.begin() + static_cast<std::ptrdiff_t>(lengthOffset + 8));
  return state;
}

// Where the custom block's own bytes start: after the marker, and in version 2 its length.
size_t bankOffset(const std::vector<uint8_t>& state) {
  return 14 + 12 * parameterCount(state) + 4 + (state[kVersionOffset] >= 2 ? 8 : 0);
}

std::vector<uint8_t> withMode(uint8_t mode, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> seed{mode};
  seed.insert(seed.end(), bytes.begin(), bytes.end());
  return seed;
}

// Bytes from a fixed generator, for targets that read their input as a script.
std::vector<uint8_t> scripted(uint32_t seed, size_t length) {
  std::vector<uint8_t> bytes(length);
  for (uint8_t& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds CORPUS_DIRECTORY\n");
    return 2;
  }
  const std::filesystem::path corpus = argv[1];
  constexpr int kPrograms = 5;
  // Modes (state_input.h): each loading call; an unseekable stream; reads of 7 bytes at a time,
  // also unseekable; a tell that fails, with 64-byte reads.
  constexpr uint8_t kModes[] = {0x00, 0x01, 0x02, 0x04, 0x18, 0x1C, 0xA0};
  // An unseekable stream that breaks at the bank's first byte: its first read stops short there.
  constexpr uint8_t kBreakingMode = 0x44;
  for (int program = 0; program < kPrograms; ++program) {
    corvan::fuzz::Instance instance;
    instance.controller->vtbl->setParamNormalized(instance.controller, 3, program / 4.0);
    const std::vector<uint8_t> state = instance.state();
    const std::pair<std::string, std::vector<uint8_t>> versions[] = {{"v2", state},
                                                                     {"v1", versionOne(state)}};
    for (const auto& [version, bytes] : versions) {
      const std::string prefix = version + "-program" + std::to_string(program) + "-mode";
      for (uint8_t mode : kModes) {
        writeSeed(corpus / "state", prefix + std::to_string(mode), withMode(mode, bytes));
      }
      const size_t bank = bankOffset(bytes);
      std::vector<uint8_t> breaking{static_cast<uint8_t>(bank), static_cast<uint8_t>(bank >> 8)};
      breaking.insert(breaking.end(), bytes.begin(), bytes.end());
      writeSeed(corpus / "state",
                prefix + std::to_string(kBreakingMode) + "-break" + std::to_string(bank),
                withMode(kBreakingMode, breaking));
    }
  }
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    const std::string name = "scripted-" + std::to_string(seed);
    writeSeed(corpus / "controller", name, scripted(seed, 64 * seed));
    writeSeed(corpus / "process", name, scripted(seed + 10, 512 * seed));
    writeSeed(corpus / "stream", name, scripted(seed + 20, 128 * seed));
  }
  return 0;
}
