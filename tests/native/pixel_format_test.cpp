// Pixel conversion into the server's formats: strides, channel scaling, byte orders, the
// fast BGRX path, nearest-neighbour scaling and the conversion's argument checks.
#include "native/pixel_format.h"

#include <gtest/gtest.h>

#include <vector>

#include "errors/error.h"
#include "native/errors.h"

namespace corvan::native {
namespace {

// Checks pixel conversion on buffers in memory, with no X server. A Visual describes a server
// format by depth, bits per pixel, scanline pad, byte order and channel masks; its Stride sizes
// the frames, Pixel packs one colour and Convert fills a range of rows from a source image. Source
// images store their own coordinates as colours, so a converted pixel reveals which source pixel
// was read.
Visual bgrx(uint8_t depth) { return Visual{depth, 32, 32, false, 0xFF0000, 0xFF00, 0xFF}; }
Visual rgb565(bool msbFirst) { return Visual{16, 16, 32, msbFirst, 0xF800, 0x07E0, 0x001F}; }

// A source image whose pixel (x, y) is (x, y, x + y, 7): every sample tells where it came from.
struct Source {
  Source(int32_t width, int32_t height) : pixels(static_cast<size_t>(width * height) * 4) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
        // Coordinates wrap at 256, so column 398 is stored as 142; tests on larger images cast
        // their expected values the same way.
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = static_cast<uint8_t>(x + y);
        p[3] = 7;
      }
    }
    // The image is a view of pixels and stays valid only as long as that buffer does. Rows are
    // packed, with a stride of width * 4.
    image = RGBA{pixels, width * 4, Rectangle{{0, 0}, {width, height}}};
  }
  std::vector<uint8_t> pixels;
  RGBA image;
};

TEST(PixelFormat, StrideRoundsRowsUpToTheScanlinePad) {
  struct Case {
    uint8_t bitsPerPixel, pad;
    int32_t width;
    size_t stride;
  };
  // Three pixels at 24 bits are 72 bits: a pad of 32 rounds them up to 96, or 12 bytes, and a pad
  // of 8 leaves 9 bytes. A pad of 0 must give the same 8 bytes as a pad of 32.
  for (const Case& c :
       {Case{32, 32, 3, 12}, Case{24, 32, 3, 12}, Case{24, 8, 3, 9}, Case{16, 32, 3, 8},
        Case{16, 0, 3, 8}, Case{8, 8, 3, 3}, Case{8, 32, 5, 8}, Case{32, 32, 1000, 4000}}) {
    Visual visual{24, c.bitsPerPixel, c.pad, false, 0xFF0000, 0xFF00, 0xFF};
    EXPECT_EQ(visual.Stride(c.width), c.stride)
        << int{c.bitsPerPixel} << " bpp, pad " << int{c.pad} << ", width " << c.width;
  }
}

TEST(PixelFormat, PixelScalesChannelsWithRoundingAndSetsAlphaBitsAtDepth32) {
  struct Case {
    Visual visual;
    uint8_t r, g, b;
    uint32_t pixel;
  };
  // At depth 32 the top byte, which no channel mask covers, is set to 0xFF; at depth 24 it stays
  // 0. In the last case the red mask is empty, so the red value 9 leaves no trace.
  for (const Case& c : {Case{rgb565(false), 255, 255, 255, 0xFFFF},
                        Case{rgb565(false), 128, 0, 0, 0x8000},  // 128*31+127 over 255 = 16
                        Case{rgb565(false), 0, 128, 0, 0x0400},  // 128*63+127 over 255 = 32
                        Case{rgb565(false), 0, 0, 3, 0x0000},    // 3*31+127 over 255 = 0
                        Case{bgrx(24), 1, 2, 3, 0x010203}, Case{bgrx(32), 1, 2, 3, 0xFF010203},
                        Case{Visual{24, 32, 32, false, 0, 0xFF00, 0xFF}, 9, 2, 3, 0x0203}}) {
    EXPECT_EQ(c.visual.Pixel(c.r, c.g, c.b), c.pixel)
        << int{c.r} << "," << int{c.g} << "," << int{c.b};
  }
}

TEST(PixelFormat, ConvertWritesEachFormatInTheServersByteOrder) {
  struct Case {
    const char* name;
    Visual visual;
    std::vector<uint8_t> bytes;  // of the pixel (128, 64, 32, 200)
  };
  // In the 332 case red is (128*7+127)/255 = 4, green (64*7+127)/255 = 2 and blue (32*3+127)/255 =
  // 0, which packs to 4 << 5 | 2 << 2 = 0x88.
  const std::vector<Case> cases = {
      {"depth 24 BGRX", bgrx(24), {32, 64, 128, 0}},
      {"depth 32 ignores source alpha", bgrx(32), {32, 64, 128, 255}},
      {"565 LSB first", rgb565(false), {0x04, 0x82}},  // r 16, g 16, b 4: 0x8204
      {"565 MSB first", rgb565(true), {0x82, 0x04}},
      {"24 bpp packed", Visual{24, 24, 8, false, 0xFF0000, 0xFF00, 0xFF}, {32, 64, 128}},
      {"32 bpp MSB first", Visual{24, 32, 32, true, 0xFF0000, 0xFF00, 0xFF}, {0, 128, 64, 32}},
      {"RGBX masks", Visual{24, 32, 32, false, 0xFF, 0xFF00, 0xFF0000}, {128, 64, 32, 0}},
      {"8 bpp 332", Visual{8, 8, 8, false, 0xE0, 0x1C, 0x03}, {0x88}},  // r 4, g 2, b 0
  };
  const std::vector<uint8_t> pixel = {128, 64, 32, 200};
  const RGBA source{pixel, 4, Rectangle{{0, 0}, {1, 1}}};
  for (const Case& c : cases) {
    // The frame is a whole padded row, 4 bytes for the 565 cases, of which only the 2 pixel bytes
    // are compared. The 0xEE filler makes an unwritten byte show up.
    std::vector<uint8_t> frame(c.visual.Stride(1), 0xEE);
    ASSERT_FALSE(c.visual.Convert(frame, source, 1, 1, 0, 1)) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + std::ssize(c.bytes)), c.bytes)
        << c.name;
  }
}

TEST(PixelFormat, OnlyTheCommonBGRXLayoutIsFast) {
  EXPECT_TRUE(bgrx(24).Fast());
  EXPECT_TRUE(bgrx(32).Fast());
  // Each refused layout departs from the fast one in a single property: byte order, channel masks
  // or bits per pixel. Depth alone makes no difference.
  EXPECT_FALSE((Visual{24, 32, 32, true, 0xFF0000, 0xFF00, 0xFF}.Fast()));
  EXPECT_FALSE((Visual{24, 32, 32, false, 0xFF, 0xFF00, 0xFF0000}.Fast()));
  EXPECT_FALSE((Visual{24, 24, 32, false, 0xFF0000, 0xFF00, 0xFF}.Fast()));
}

TEST(PixelFormat, ConvertScalesByNearestNeighbour) {
  Source source(400, 300);
  const Visual visual = bgrx(24);
  std::vector<uint8_t> frame(visual.Stride(200) * 150);
  // The target is half the source size both ways, so target pixel (x, y) must read source pixel
  // (2x, 2y).
  ASSERT_FALSE(visual.Convert(frame, source.image, 200, 150, 0, 150));
  for (int32_t y : {0, 1, 77, 149}) {
    for (int32_t x : {0, 1, 99, 199}) {
      const uint8_t* p =
          &frame[static_cast<size_t>(y) * visual.Stride(200) + static_cast<size_t>(x) * 4];
      EXPECT_EQ(p[2], static_cast<uint8_t>(2 * x)) << x << "," << y;  // red holds the column
      EXPECT_EQ(p[1], static_cast<uint8_t>(2 * y)) << x << "," << y;  // green holds the row
    }
  }
  // Enlarging repeats source pixels: 3 columns into 7 reads columns 0,0,0,1,1,2,2.
  Source small(3, 1);
  // Column x reads x * 3 / 7 rounded down: 2 gives 6/7 = 0, 3 gives 9/7 = 1 and 5 gives 15/7 = 2.
  std::vector<uint8_t> wide(visual.Stride(7));
  ASSERT_FALSE(visual.Convert(wide, small.image, 7, 1, 0, 1));
  std::vector<uint8_t> columns;
  for (size_t x = 0; x < 7; ++x) columns.push_back(wide[x * 4 + 2]);
  EXPECT_EQ(columns, (std::vector<uint8_t>{0, 0, 0, 1, 1, 2, 2}));
}

TEST(PixelFormat, ConvertFillsOnlyTheAskedRowsAtTheirFramePosition) {
  Source source(4, 6);
  const Visual visual = rgb565(false);
  std::vector<uint8_t> frame(visual.Stride(4) * 6, 0xEE);
  // The row range is half open, so 2 to 4 converts rows 2 and 3. The buffer is the whole frame,
  // and rows land at their own offset in it rather than at its start.
  ASSERT_FALSE(visual.Convert(frame, source.image, 4, 6, 2, 4));
  for (size_t y = 0; y < 6; ++y) {
    const bool converted = y == 2 || y == 3;
    for (size_t i = 0; i < visual.Stride(4); ++i) {
      // The filler can mark untouched bytes because no converted one equals 0xEE: coordinates this
      // small pack to 565 values of at most 0x21, and a row of four pixels has no padding.
      EXPECT_EQ(frame[y * visual.Stride(4) + i] == 0xEE, !converted) << "row " << y;
    }
  }
  // Row 3, pixel 1 is source (1, 3, 4): 565 of that is r 0, g 1, b 0 = 0x0020 little endian.
  EXPECT_EQ(frame[3 * visual.Stride(4) + 2], 0x20);
  EXPECT_EQ(frame[3 * visual.Stride(4) + 3], 0x00);
}

TEST(PixelFormat, ConvertRefusesBadFormatsAndRanges) {
  Source source(2, 2);
  const Visual visual = bgrx(24);
  std::vector<uint8_t> frame(visual.Stride(2) * 2);
  // None of these pixel sizes is a whole 1 to 4 bytes, and each must be refused although the
  // buffers are large enough.
  for (int bitsPerPixel : {1, 4, 12, 64}) {
    Visual odd = visual;
    odd.BitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
    EXPECT_TRUE(Is(odd.Convert(frame, source.image, 2, 2, 0, 2), ErrFormat)) << bitsPerPixel;
  }
  struct Range {
    size_t frameBytes;
    int32_t y0, y1;
  };
  // Two rows of two 4-byte pixels need 16 bytes. The cases are one byte short, a start before row
  // 0, an end past row 2 and a range that runs backwards; all share one error text.
  for (const Range& r : {Range{15, 0, 2}, Range{16, -1, 1}, Range{16, 0, 3}, Range{16, 2, 1}}) {
    std::vector<uint8_t> dst(r.frameBytes);
    EXPECT_EQ(visual.Convert(dst, source.image, 2, 2, r.y0, r.y1).Text(),
              "pixfmt: destination too small")
        << r.frameBytes << " bytes, rows " << r.y0 << ".." << r.y1;
  }
  // A source whose pixels do not cover its bounds is refused instead of read past its end.
  RGBA shortSource = source.image;
  shortSource.Pix = shortSource.Pix.first(15);
  EXPECT_EQ(visual.Convert(frame, shortSource, 2, 2, 0, 2).Text(),
            "pixfmt: source image too small");
  // An image with empty bounds has no pixel to scale from, so it gets the same refusal as a short
  // one.
  RGBA empty{};
  EXPECT_EQ(visual.Convert(frame, empty, 2, 2, 0, 2).Text(), "pixfmt: source image too small");
}

TEST(PixelFormat, ImageRequestsCarryAsManyRowsAsFit) {
  // A request holds at most 65535 units of 4 bytes, less a 24-byte header, which leaves 262116
  // bytes. Divided by 4000 that is 65 whole rows, and by 4 it is 65529.
  const size_t payload = 65535u * 4 - 24;
  EXPECT_EQ(RowsPerImageRequest(payload, 4000), 65);   // a 1000-pixel 32-bit frame
  EXPECT_EQ(RowsPerImageRequest(payload, 300000), 1);  // wider than a request: still one row
  EXPECT_EQ(RowsPerImageRequest(payload, 4), 65529);
}

}  // namespace
}  // namespace corvan::native
