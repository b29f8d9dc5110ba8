// Painting a content into an image without any window: what the editor's repaint does before
// it presents, and what a tool that snapshots an editor calls directly.
#pragma once

#include <cstdint>

#include "editorkit/content.h"

namespace corvan::editorkit {

// Paints the whole of `content` into `image` at width × height pixels. The image is reused
// when it already has exactly that size and made anew (zeroed) otherwise. False, with nothing
// painted, while a side of the size or of the content's logical size is 0 or less.
bool PaintFrame(Content& content, int32_t width, int32_t height, Image& image);
// The same at a given scale (image pixels per logical unit), which need not fill the image: a
// window larger than the content at that scale shows the content at its top-left corner.
bool PaintFrame(Content& content, int32_t width, int32_t height, double scaleX, double scaleY,
                Image& image);

}  // namespace corvan::editorkit
