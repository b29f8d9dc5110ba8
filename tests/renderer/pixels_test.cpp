// Blend arithmetic, clipping and clearing of the pixel layer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "renderer/pixels/channel_math.h"
#include "renderer/pixels/clip_renderer.h"
#include "renderer/pixels/pixel_format_rgba.h"
#include "renderer/pixels/row_buffer.h"

namespace corvan::renderer::pixels {
namespace {

// Tests the pixel layer from the bottom up: channel arithmetic, blending one pixel, spans and rows
// at the edges of the buffer, and finally the clip box. A canvas joins a zeroed byte buffer, a row
// view over it and a pixel format that writes through the rows, so that a test can draw by
// coordinates and then inspect the raw bytes. Where a buffer of unusual size or a negative stride
// is wanted, tests build the same chain by hand.
struct Canvas {
  // A stride of 0 stands for packed rows of width × 4 bytes. The buffer size uses the magnitude of
  // the stride, while the row view gets it with its sign.
  Canvas(int width, int height, int stride = 0)
      : bytes(static_cast<size_t>(height) *
              static_cast<size_t>(stride ? std::abs(stride) : width * 4)),
        rows(bytes, width, height, stride ? stride : width * 4),
        pixfmt(rows) {}
  // The row view is built from the bytes and the pixel format from the rows, so this declaration
  // order has to stay.
  std::vector<uint8_t> bytes;
  RowBuffer rows;
  PixelFormatRGBA pixfmt;
};

TEST(ChannelMathTest, IdentitiesTheBlenderReliesOn) {
  for (int c = 0; c < 256; ++c) {
    // 255 acts as exactly one and 0 as zero. Without this, an opaque source at full cover would
    // not replace the destination to the byte.
    EXPECT_EQ(Multiply(255, c), c);
    EXPECT_EQ(Multiply(c, 255), c);
    EXPECT_EQ(Multiply(0, c), 0);
    for (int p = 0; p < 256; ++p) ASSERT_EQ(Lerp(p, c, 255), c) << p << " " << c;
  }
}

TEST(BlendTest, ExamplesToTheByte) {
  const struct {
    Color source;
    uint8_t cover;
    Color destination;
    // Colours are not premultiplied: red at cover 128 over a transparent pixel stays 255 and only
    // alpha becomes 128. In the fourth row, alpha is 100 + 200 − 100 × 200 / 255 ≈ 222.
    Color expected;
  } cases[] = {
      {{255, 0, 0, 255}, 128, {0, 0, 255, 255}, {128, 0, 127, 255}},
      {{255, 0, 0, 255}, 128, {0, 0, 0, 0}, {255, 0, 0, 128}},
      {{0, 0, 0, 255}, 64, {255, 255, 255, 255}, {191, 191, 191, 255}},
      {{200, 100, 50, 255}, 200, {10, 20, 30, 100}, {181, 91, 48, 222}},
      {{1, 2, 3, 255}, 255, {9, 9, 9, 9}, {1, 2, 3, 255}},
      {{1, 2, 3, 255}, 0, {9, 9, 9, 9}, {9, 9, 9, 9}},
      {{1, 2, 3, 0}, 255, {9, 9, 9, 9}, {9, 9, 9, 9}},
  };
  for (const auto& c : cases) {
    Canvas canvas(3, 1);
    // Three pixels get the same destination and each is blended through another call, so the
    // single pixel, the line and the span must agree.
    canvas.pixfmt.CopyPixel(0, 0, c.destination);
    canvas.pixfmt.CopyPixel(1, 0, c.destination);
    canvas.pixfmt.CopyPixel(2, 0, c.destination);
    canvas.pixfmt.BlendPixel(0, 0, c.source, c.cover);
    canvas.pixfmt.BlendHline(1, 0, 1, c.source, c.cover);
    canvas.pixfmt.BlendSolidHspan(2, 0, 1, c.source, &c.cover);
    for (int x = 0; x < 3; ++x) {
      const Color got = canvas.pixfmt.Pixel(x, 0);
      EXPECT_EQ(got, c.expected) << "path " << x << " got " << int{got.R} << "," << int{got.G}
                                 << "," << int{got.B} << "," << int{got.A};
    }
  }
}

TEST(BlendTest, OpaqueFastPathMatchesTheFullArithmetic) {
  // Blending over an opaque pixel skips the premultiply and demultiply; the bytes must equal
  // the general formula for every source, cover and destination channel value.
  for (int cover = 1; cover < 256; cover += 7) {
    for (int q = 0; q < 256; q += 5) {
      for (int p = 0; p < 256; ++p) {
        uint8_t pixel[4] = {static_cast<uint8_t>(p), 0, 0, 255};
        StraightBlender::BlendPix(pixel, q, 0, 0, 255, cover);
        const int alpha = Multiply(255, cover);
        // With a destination alpha of 255 premultiplying returns p itself, and the resulting alpha
        // stays 255, so there is nothing to divide out afterwards.
        ASSERT_EQ(pixel[0], Lerp(Multiply(p, 255), q, alpha));
        ASSERT_EQ(pixel[3], Prelerp(255, alpha, alpha));
      }
    }
  }
}

TEST(PixelFormatTest, SpanStartingLeftOfTheImageSkipsItsFirstCovers) {
  // Through the pixel format and through the renderer base: pixels 0 ... 4 get covers 5 ... 9.
  const uint8_t covers[10] = {10, 20, 30, 40, 50, 255, 255, 255, 255, 255};
  for (bool throughBase : {false, true}) {
    Canvas canvas(8, 1);
    ClipRenderer base(canvas.pixfmt);
    if (throughBase) {
      base.BlendSolidHspan(-5, 0, 10, {255, 255, 255, 255}, covers);
    } else {
      canvas.pixfmt.BlendSolidHspan(-5, 0, 10, {255, 255, 255, 255}, covers);
    }
    for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.pixfmt.Pixel(x, 0), (Color{255, 255, 255, 255}));
    // The span ends before x = −5 + 10 = 5, so these pixels keep their zero bytes.
    for (int x = 5; x < 8; ++x) EXPECT_EQ(canvas.pixfmt.Pixel(x, 0), (Color{0, 0, 0, 0}));
  }
}

TEST(PixelFormatTest, WritesStayInsideTheImageAndTheBuffer) {
  // Stride 12 bytes for a 4-pixel width: pixel 3 of a row would overlap the next row, and
  // the last row is cut short by the buffer; nothing may be written there.
  std::vector<uint8_t> bytes(12 * 3 - 4, 0);
  RowBuffer rows(bytes, 4, 3, 12);
  PixelFormatRGBA pixfmt(rows);
  pixfmt.BlendHline(-3, 0, 20, {7, 7, 7, 255}, 255);
  pixfmt.BlendHline(0, 2, 4, {7, 7, 7, 255}, 255);
  // Row 3 is below the last row, 2, and must be ignored.
  pixfmt.BlendHline(0, 3, 4, {7, 7, 7, 255}, 255);
  // Its offset would be 12 + 3 × 4 = 24, the first byte of row 2.
  pixfmt.CopyPixel(3, 1, {7, 7, 7, 255});
  std::vector<uint8_t> expected(bytes.size(), 0);
  // Three pixels of row 0 and two of row 2; row 1 stays zero.
  for (size_t i : {0, 4, 8, 24, 28}) {
    std::memset(expected.data() + i, 7, 3);
    expected[i + 3] = 255;
  }
  EXPECT_EQ(bytes, expected);
}

TEST(PixelFormatTest, NegativeStrideAddressesBottomUp) {
  std::vector<uint8_t> bytes(2 * 2 * 4, 0);
  RowBuffer rows(bytes, 2, 2, -8);
  PixelFormatRGBA pixfmt(rows);
  pixfmt.CopyPixel(1, 0, {1, 2, 3, 4});
  // Row 0 is the last row in memory.
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
  EXPECT_EQ(bytes, expected);
  // Reading uses the same row mapping as writing, so the pixel comes back at its own coordinates.
  EXPECT_EQ(pixfmt.Pixel(1, 0), (Color{1, 2, 3, 4}));
  pixfmt.Clear({5, 6, 7, 8});
  for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 5 + i % 4);
}

TEST(PixelFormatTest, ClearFillsEveryPixelExactly) {
  Canvas canvas(3, 2);
  canvas.pixfmt.Clear({1, 2, 3, 4});
  for (size_t i = 0; i < canvas.bytes.size(); ++i) EXPECT_EQ(canvas.bytes[i], 1 + i % 4) << i;
  // Padding between rows is not pixels and is left alone.
  Canvas padded(3, 2, 16);
  padded.pixfmt.Clear({9, 9, 9, 9});
  for (size_t row = 0; row < 2; ++row) {
    // Each row has 12 bytes of pixels and 4 of padding.
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(padded.bytes[row * 16 + i], i < 12 ? 9 : 0);
  }
}

TEST(ClipRendererTest, ClipBoxIsClampedToTheImage) {
  const struct {
    int width, height;
    int x1, y1, x2, y2;
    bool taken;
    ClipRect box;
  } cases[] = {
      {50, 40, 0, 0, 100, 100, true, {0, 0, 49, 39}},
      {1, 40, 0, 0, 100, 100, true, {0, 0, 0, 39}},
      {50, 40, 30, 20, 10, 5, true, {10, 5, 30, 20}},
      {50, 40, -20, 0, -10, 10, false, {1, 1, 0, 0}},
      {50, 40, 60, 0, 70, 10, false, {1, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    Canvas canvas(c.width, c.height);
    ClipRenderer base(canvas.pixfmt);
    EXPECT_EQ(base.ClipBox(c.x1, c.y1, c.x2, c.y2), c.taken);
    const ClipRect& got = base.ClipBox();
    EXPECT_EQ((std::vector<int>{got.X1, got.Y1, got.X2, got.Y2}),
              (std::vector<int>{c.box.X1, c.box.Y1, c.box.X2, c.box.Y2}));
  }
}

TEST(ClipRendererTest, RejectedBoxDrawsNothingUntilTheNextClipBox) {
  Canvas canvas(10, 10);
  ClipRenderer base(canvas.pixfmt);
  base.ClipBox(-20, 0, -10, 10);
  const uint8_t covers[4] = {255, 255, 255, 255};
  base.BlendSolidHspan(0, 0, 4, {255, 0, 0, 255}, covers);
  base.BlendHline(0, 1, 9, {255, 0, 0, 255}, 255);
  base.BlendPixel(0, 2, {255, 0, 0, 255}, 255);
  base.CopyPixel(0, 3, {255, 0, 0, 255});
  EXPECT_EQ(canvas.bytes, std::vector<uint8_t>(canvas.bytes.size(), 0));
  // The new box is cut against the image and not against the refused one, so drawing works again.
  base.ClipBox(2, 0, 5, 9);
  base.BlendHline(0, 1, 9, {255, 0, 0, 255}, 255);
  // The span covers pixels 4 to 7, of which the box leaves 4 and 5.
  base.BlendSolidHspan(4, 2, 4, {255, 0, 0, 255}, covers);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(canvas.pixfmt.Pixel(x, 1).A, x >= 2 && x <= 5 ? 255 : 0) << x;
    EXPECT_EQ(canvas.pixfmt.Pixel(x, 2).A, x >= 4 && x <= 5 ? 255 : 0) << x;
  }
}

}  // namespace
}  // namespace corvan::renderer::pixels
