// Reading and writing 8-bit RGBA PNG files for the golden-image tests of every subsystem.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvan::testing {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // tightly packed rows, R, G, B, A
};

// An empty string on success, else what went wrong.
std::string WritePng(const std::string& path, const RgbaImage& image);
std::string ReadPng(const std::string& path, RgbaImage& image);

}  // namespace corvan::testing
