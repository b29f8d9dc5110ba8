// PNG input and output through libpng's simplified interface.
#include "support/golden/png_io.h"

#include <png.h>

#include <cstring>

namespace corvan::testing {

// Converts between RgbaImage and PNG files; a zero return from libpng becomes a message with the
// path and libpng's own text.
std::string WritePng(const std::string& path, const RgbaImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // The stride of 0 tells libpng that the rows are tightly packed.
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    return "write " + path + ": " + png.message;
  }
  return {};
}

std::string ReadPng(const std::string& path, RgbaImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    return "read " + path + ": " + png.message;
  }
  // Must be set between the two read steps: the first fills in the file's own format, and both the
  // buffer size and the conversion depend on this one.
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return "read " + path + ": " + png.message;
  }
  return {};
}

}  // namespace corvan::testing
