// Pixel conversion from RGBA frames into the server's ZPixmap layout.
#include "native/pixel_format.h"

#include <algorithm>
#include <vector>

#include "native/errors.h"

namespace corvan::native {

namespace {
const Error errDestinationTooSmall = Error::New("pixfmt: destination too small");
// A source whose pixels do not cover its own bounds would be read past its end.
const Error errSourceTooSmall = Error::New("pixfmt: source image too small");
}  // namespace

// Rounds the row's bits up to a whole number of pad units. Five pixels of 24 bits are 120 bits,
// which a pad of 32 raises to 128, or 16 bytes.
size_t Visual::Stride(int32_t width) const {
  if (width <= 0) return 0;
  const uint64_t pad = ScanlinePad == 0 ? 32 : ScanlinePad;
  const uint64_t bits = static_cast<uint64_t>(width) * BitsPerPixel;
  return static_cast<size_t>(pad * ((bits + pad - 1) / pad) / 8);
}

// With depth 32 and masks covering the low 24 bits this is 0xFF000000; at other depths the spare
// bits stay zero.
uint32_t Visual::Opaque() const {
  if (Depth != 32) return 0;
  return ~(Red | Green | Bl);
}

// Isolates the mask's lowest bit as the shift factor, which needs a mask of contiguous bits. For
// mask 0xF800 and v 128, low is 0x800 and max 31; (128 * 31 + 127) / 255 is 16, giving 0x8000.
uint32_t Visual::Channel(uint32_t mask, uint8_t v) {
  if (mask == 0) return 0;
  const uint64_t low = mask & (~mask + 1);
  const uint64_t max = mask / low;
  return static_cast<uint32_t>(low * ((v * max + 127) / 255));
}

uint32_t Visual::Pixel(uint8_t r, uint8_t g, uint8_t b) const {
  return Opaque() | Channel(Red, r) | Channel(Green, g) | Channel(Bl, b);
}

bool Visual::Fast() const {
  return BitsPerPixel == 32 && !MSBFirst && Red == 0xFF0000 && Green == 0xFF00 && Bl == 0xFF;
}

Error Visual::Convert(std::span<uint8_t> dst, const RGBA& src, int32_t width, int32_t height,
                      int32_t y0, int32_t y1) const {
  if (BitsPerPixel != 8 && BitsPerPixel != 16 && BitsPerPixel != 24 && BitsPerPixel != 32) {
    return ErrFormat;
  }
  // dst must hold the whole frame even when only some rows are converted, as rows are written at
  // their final offset.
  const size_t stride = Stride(width);
  if (width < 0 || height < 0 || dst.size() < stride * static_cast<size_t>(height) || y0 < 0 ||
      y1 > height || y1 < y0) {
    return errDestinationTooSmall;
  }
  if (y0 == y1 || width == 0) return {};

  const int32_t srcWidth = src.Rect.Dx();
  const int32_t srcHeight = src.Rect.Dy();
  // The last source row needs only its pixels, not a full stride, so an image cropped from a
  // larger one is accepted.
  if (srcWidth <= 0 || srcHeight <= 0 || src.Stride < 0 ||
      static_cast<int64_t>(src.Stride) < static_cast<int64_t>(srcWidth) * 4 ||
      src.Pix.size() < static_cast<size_t>(srcHeight - 1) * static_cast<size_t>(src.Stride) +
                           static_cast<size_t>(srcWidth) * 4) {
    return errSourceTooSmall;
  }

  // Source byte offsets are the same for every row, so they are worked out once. Scaling 4 pixels
  // to 8, x = 5 reads column 4 * 5 / 8 = 2, offset 8.
  std::vector<size_t> columns(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x) {
    const int64_t column =
        width == srcWidth ? x : static_cast<int64_t>(srcWidth) * x / width;  // floor: x >= 0
    columns[static_cast<size_t>(x)] = static_cast<size_t>(column) * 4;
  }

  const bool fast = Fast();
  const uint8_t alpha = static_cast<uint8_t>(Opaque() >> 24);
  const size_t bytesPerPixel = BitsPerPixel / 8u;
  for (int32_t y = y0; y < y1; ++y) {
    const int64_t row = height == srcHeight ? y : static_cast<int64_t>(y) * srcHeight / height;
    const uint8_t* source =
        src.Pix.data() + static_cast<size_t>(row) * static_cast<size_t>(src.Stride);
    uint8_t* out = dst.data() + static_cast<size_t>(y) * stride;
    if (fast) {
      for (size_t column : columns) {
        const uint8_t* p = source + column;
        // Source bytes are R, G, B while this layout stores blue first, hence the reversed
        // indices.
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        out[3] = alpha;
        out += 4;
      }
      continue;
    }
    for (size_t column : columns) {
      const uint8_t* p = source + column;
      const uint32_t pixel = Pixel(p[0], p[1], p[2]);
      for (size_t i = 0; i < bytesPerPixel; ++i) {
        // Picks the byte order: for 16 bits the shifts are 8 then 0 with MSBFirst, otherwise 0
        // then 8.
        const size_t shift = MSBFirst ? 8 * (bytesPerPixel - 1 - i) : 8 * i;
        out[i] = static_cast<uint8_t>(pixel >> shift);
      }
      out += bytesPerPixel;
    }
  }
  return {};
}

int32_t RowsPerImageRequest(size_t maxPayload, size_t stride) {
  if (stride == 0) return 1;
  const size_t rows = maxPayload / stride;
  // The upper bound keeps the cast within int32_t. A payload of 1000 bytes with stride 300 gives 3
  // rows.
  return static_cast<int32_t>(std::clamp<size_t>(rows, 1, 0x7FFFFFFF));
}

}  // namespace corvan::native
