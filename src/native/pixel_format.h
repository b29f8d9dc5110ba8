// The server-side pixel format of a visual and the conversion of RGBA frames into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "errors/error.h"

namespace corvan::native {

struct Point {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const Point&) const = default;
};

struct Rectangle {
  Point Min;
  Point Max;
  int32_t Dx() const { return Max.X - Min.X; }
  int32_t Dy() const { return Max.Y - Min.Y; }
};

// A read-only view of an RGBA image: 8-bit R, G, B, A per pixel, rows of Stride bytes. Row r
// of the image starts at r * Stride in Pix whatever the bounds' minimum point is.
struct RGBA {
  std::span<const uint8_t> Pix;
  int32_t Stride = 0;
  Rectangle Rect;
};

// The pixel format of a TrueColor visual as the server stores it in ZPixmap images.
struct Visual {
  uint8_t Depth = 0;
  uint8_t BitsPerPixel = 0;
  uint8_t ScanlinePad = 0;  // row padding in bits; 0 means 32
  bool MSBFirst = false;    // the server's image byte order
  uint32_t Red = 0;
  uint32_t Green = 0;
  uint32_t Bl = 0;

  // Bytes of one padded row of `width` pixels.
  size_t Stride(int32_t width) const;
  // The bits outside the colour masks, set at depth 32 so that the alpha bits read opaque.
  uint32_t Opaque() const;
  // v in 0..255 scaled with rounding to the mask's range and shifted into place.
  static uint32_t Channel(uint32_t mask, uint8_t v);
  uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) const;
  // The common little-endian 32-bit BGRX layout, converted by byte copying.
  bool Fast() const;
  // Fills rows y0 <= y < y1 of dst, a frame of `height` rows of Stride(width) bytes, from src,
  // scaling by nearest neighbour when the sizes differ. Rows land at their whole-frame
  // position so that a frame can be converted in pieces.
  Error Convert(std::span<uint8_t> dst, const RGBA& src, int32_t width, int32_t height, int32_t y0,
                int32_t y1) const;
};

// How many rows of `stride` bytes fit into an image request whose pixel payload is at most
// `maxPayload` bytes; at least one, so that an over-wide row still goes out alone.
int32_t RowsPerImageRequest(size_t maxPayload, size_t stride);

}  // namespace corvan::native
