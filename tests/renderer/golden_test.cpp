// Pixel-exact regression guard: the editor scene must match the golden image byte for byte.
// On a mismatch the rendered image and a difference image are written to the build tree.
// Regenerate the golden image (after a deliberate change) with
//   TOVRA_REGENERATE_GOLDEN=1 build/tests/renderer/renderer_test
//   --gtest_filter=GoldenTest.EditorSceneMatchesTheGoldenImage
#include "support/golden/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "renderer/context.h"
#include "renderer/editor_scene.h"
#include "renderer/simd/dispatch.h"

namespace corvan::renderer::testing {
namespace {

using corvan::testing::ExpectMatchesGolden;
using corvan::testing::ReadPng;
using corvan::testing::RgbaImage;

const std::string GoldenPath = std::string(TOVRA_TEST_DATA_DIR) + "/renderer/editor_scene.png";

RgbaImage renderScene() {
  RgbaImage image{320, 196, std::vector<uint8_t>(320 * 196 * 4)};
  Image target = NewImage(image.pixels, image.width, image.height, image.width * 4);
  std::unique_ptr<Context> context = NewContextForImage(&target);
  DrawScene(*context, EditorScene(1));
  return image;
}

void expectMatchesGolden() {
  ExpectMatchesGolden(
      renderScene(), GoldenPath, "renderer_golden",
      std::string("editor_scene.") + std::string(simd::ActiveImplementation().name));
}

TEST(GoldenTest, EditorSceneMatchesTheGoldenImage) { expectMatchesGolden(); }

TEST(GoldenTest, ContextsOnSeveralThreadsDrawAlike) {
  // Several contexts drawing at once share only the routine choice, which the first of them
  // makes (under CTest this is the first drawing of the process).
  std::vector<RgbaImage> images(4);
  std::vector<std::thread> threads;
  for (RgbaImage& image : images) threads.emplace_back([&image] { image = renderScene(); });
  for (std::thread& thread : threads) thread.join();
  RgbaImage golden;
  ASSERT_EQ(ReadPng(GoldenPath, golden), "");
  for (const RgbaImage& image : images) EXPECT_TRUE(image.pixels == golden.pixels);
}

// The same golden on each routine set. The choice is made once per process, so these run
// their routine set only as the first drawing of their process, as CTest runs every test.
void expectGoldenWith(const simd::Features& features, std::string_view routine_set) {
  if (!simd::InstallForcedFeatures(features)) {
    GTEST_SKIP() << "the routine set of this process is already chosen";
  }
  if (simd::ActiveImplementation().name != routine_set) {
    GTEST_SKIP() << "the processor lacks the " << routine_set << " routines";
  }
  expectMatchesGolden();
}

TEST(GoldenTest, GenericRoutines) {
  simd::Features generic;
  generic.ForceGeneric = true;
  expectGoldenWith(generic, "generic");
}

TEST(GoldenTest, SSE2Routines) {
  simd::Features sse2;
  sse2.HasSSE2 = true;
  expectGoldenWith(sse2, "sse2");
}

TEST(GoldenTest, AVX2Routines) {
  simd::Features avx2;
  avx2.HasSSE2 = avx2.HasSSSE3 = avx2.HasSSE41 = avx2.HasAVX = avx2.HasAVX2 = true;
  expectGoldenWith(avx2, "avx2");
}

}  // namespace
}  // namespace corvan::renderer::testing
