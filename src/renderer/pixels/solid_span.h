// Blending one colour into a run of pixels with a cover per pixel: the inner loop of shape
// fills and of text, with the straight-alpha arithmetic inlined and full covers of an opaque
// colour written as whole pixels.
#pragma once

#include <cstdint>

#include "renderer/color.h"

namespace corvan::renderer::pixels {

// Blends c into the length pixels at run (4 bytes each), pixel i with covers[i]: cover 0
// leaves a pixel alone, cover 255 of an opaque colour makes it c exactly, anything else is
// StraightBlender::BlendPix. Nothing happens when c.A is 0 or length is not positive.
void BlendSolidRun(uint8_t* run, int length, const Color& c, const uint8_t* covers);

}  // namespace corvan::renderer::pixels
