// The solid-run blend against the one-pixel blend it must reproduce byte for byte: runs of
// full covers short and long (the word scan and the vector fill both have thresholds), broken
// by partial and empty covers, for opaque and translucent colours and destinations.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "renderer/pixels/solid_span.h"
#include "renderer/pixels/straight_blender.h"

namespace corvan::renderer::pixels {
namespace {

// What every pixel of a run must become: the one-pixel rule applied pixel by pixel.
void referenceRun(uint8_t* run, int length, const Color& c, const uint8_t* covers) {
  if (c.A == 0) return;
  for (int i = 0; i < length; ++i) {
    uint8_t* pixel = run + static_cast<ptrdiff_t>(i) * 4;
    if (covers[i] == 0) continue;
    if (c.A == 255 && covers[i] == 255) {
      StraightBlender::SetPlain(pixel, c);
    } else {
      StraightBlender::BlendPix(pixel, c.R, c.G, c.B, c.A, covers[i]);
    }
  }
}

// Covers: `lead` partial covers, a run of `full` 255s, then a 0, a partial and a short run.
std::vector<uint8_t> coversFor(int lead, int full) {
  std::vector<uint8_t> covers;
  for (int i = 0; i < lead; ++i) covers.push_back(static_cast<uint8_t>(40 + 50 * i));
  covers.insert(covers.end(), static_cast<size_t>(full), 255);
  for (int tail : {0, 1, 254, 255, 255, 7}) covers.push_back(static_cast<uint8_t>(tail));
  return covers;
}

TEST(SolidRunTest, MatchesTheOnePixelBlendForEveryRunShape) {
  const Color colors[] = {{200, 100, 50, 255}, {200, 100, 50, 128}, {0, 0, 0, 255}, {9, 8, 7, 0}};
  const Color destinations[] = {{10, 20, 30, 255}, {10, 20, 30, 100}, {0, 0, 0, 0}};
  for (const Color& c : colors) {
    for (const Color& destination : destinations) {
      for (int lead = 0; lead < 4; ++lead) {
        for (int full = 0; full <= 40; ++full) {
          const std::vector<uint8_t> covers = coversFor(lead, full);
          const int length = static_cast<int>(covers.size());
          // One guard pixel after the run, which must stay untouched.
          std::vector<uint8_t> got(static_cast<size_t>(length + 1) * 4);
          for (size_t i = 0; i < got.size(); i += 4)
            StraightBlender::SetPlain(&got[i], destination);
          std::vector<uint8_t> expected = got;
          BlendSolidRun(got.data(), length, c, covers.data());
          referenceRun(expected.data(), length, c, covers.data());
          ASSERT_EQ(got, expected) << "colour alpha " << int{c.A} << ", destination alpha "
                                   << int{destination.A} << ", lead " << lead << ", full " << full;
        }
      }
    }
  }
}

TEST(SolidRunTest, MixedCoversOverVariedPixelsMatchTheOnePixelBlend) {
  // Pseudo-random covers (0 and 255 among them) over pixels of random colour, mostly opaque
  // with a translucent one now and then, so groups of four partial covers meet both kinds.
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<uint8_t>(state >> 16);
  };
  for (int trial = 0; trial < 400; ++trial) {
    const int length = 1 + trial % 37;
    std::vector<uint8_t> covers(static_cast<size_t>(length));
    for (uint8_t& cover : covers) {
      const uint8_t pick = next();
      cover = pick < 40 ? 0 : pick < 80 ? 255 : next();
    }
    std::vector<uint8_t> got(static_cast<size_t>(length + 1) * 4);
    for (size_t i = 0; i < got.size(); i += 4) {
      const uint8_t alpha = next() < 30 ? next() : 255;
      StraightBlender::SetPlain(&got[i], {next(), next(), next(), alpha});
    }
    std::vector<uint8_t> expected = got;
    const Color c{next(), next(), next(), trial % 5 == 0 ? next() : uint8_t{255}};
    BlendSolidRun(got.data(), length, c, covers.data());
    referenceRun(expected.data(), length, c, covers.data());
    ASSERT_EQ(got, expected) << "trial " << trial;
  }
}

TEST(SolidRunTest, EmptyRunWritesNothing) {
  const uint8_t covers[1] = {255};
  uint8_t pixel[4] = {1, 2, 3, 4};
  for (int length : {0, -3}) BlendSolidRun(pixel, length, {9, 9, 9, 255}, covers);
  EXPECT_EQ(StraightBlender::GetPlain(pixel), (Color{1, 2, 3, 4}));
}

}  // namespace
}  // namespace corvan::renderer::pixels
