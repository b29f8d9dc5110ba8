// The kit's RGBA image, painting a content into it, and the options' defaults.
#include <cstddef>

#include "editorkit/content.h"
#include "editorkit/options.h"
#include "editorkit/paint.h"

namespace corvan::editorkit {

// Allocates the kit's images, paints contents into them and fills in option defaults. The
// PaintFrame without scales derives one per axis from the logical size and passes on to the other,
// which replaces the image only when its size differs and then calls the content's Paint. A side
// of 0 or less yields an empty image here.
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

bool PaintFrame(Content& content, int32_t width, int32_t height, Image& image) {
  const plugin::EditorSize logical = content.LogicalSize();
  if (logical.Width <= 0 || logical.Height <= 0) return false;  // no scale to paint at
  // Each axis gets its own scale: a 300×200 content at 600×300 is painted at 2 and 1.5, filling
  // the image.
  return PaintFrame(content, width, height, static_cast<double>(width) / logical.Width,
                    static_cast<double>(height) / logical.Height, image);
}

bool PaintFrame(Content& content, int32_t width, int32_t height, double scaleX, double scaleY,
                Image& image) {
  // The negated comparisons also refuse NaN, which `scaleX <= 0` would let through.
  if (width <= 0 || height <= 0 || !(scaleX > 0) || !(scaleY > 0)) return false;
  const plugin::EditorSize logical = content.LogicalSize();
  if (logical.Width <= 0 || logical.Height <= 0) return false;
  if (image.Width != width || image.Height != height) image = Image::New(width, height);
  Frame frame{&image, logical, scaleX, scaleY};
  content.Paint(frame);
  return true;
}

Options WithDefaults(Options options) {
  if (options.Tick <= std::chrono::nanoseconds::zero()) options.Tick = defaultTick;
  if (options.MinScale <= 0) options.MinScale = defaultMinScale;
  if (options.MaxScale <= 0) options.MaxScale = defaultMaxScale;
  return options;
}

}  // namespace corvan::editorkit
