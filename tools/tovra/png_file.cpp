// PNG output of a picture.
#include "tools/tovra/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tovra::tool {

// libpng's own file writer removes the path when a write fails, which would delete whatever
// it names (a device, as root); the file is opened and closed here instead.
std::string WritePng(const std::string& path, const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return path + ": no picture to write";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return path + ": " + std::strerror(errno);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(picture.width);
  png.height = static_cast<png_uint_32>(picture.height);
  png.format = PNG_FORMAT_RGBA;
  const bool written =
      png_image_write_to_stdio(&png, file, 0, picture.pixels.data(), 0, nullptr) != 0;
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) return path + ": " + png.message;
  if (!flushed || !closed) return path + ": " + std::strerror(flushed ? errno : flushError);
  return "";
}

}  // namespace tovra::tool
