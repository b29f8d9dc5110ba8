// The kit's RGBA image and the options' defaults.
#include <cstddef>

#include "editorkit/content.h"
#include "editorkit/options.h"

namespace corvan::editorkit {

Image Image::New(int32_t width, int32_t height) {
  Image image;
  if (width <= 0 || height <= 0) return image;
  image.Width = width;
  image.Height = height;
  image.Stride = width * 4;
  image.Pix.assign(static_cast<size_t>(image.Stride) * static_cast<size_t>(height), 0);
  return image;
}

native::RGBA Image::View() const { return native::RGBA{Pix, Stride, {{0, 0}, {Width, Height}}}; }

Options WithDefaults(Options options) {
  if (options.Tick <= std::chrono::nanoseconds::zero()) options.Tick = defaultTick;
  if (options.MinScale <= 0) options.MinScale = defaultMinScale;
  if (options.MaxScale <= 0) options.MaxScale = defaultMaxScale;
  return options;
}

}  // namespace corvan::editorkit
