// Pixel-exact comparison of a rendered image with a golden PNG, shared by the renderer and the
// panel toolkit tests. On a mismatch the rendered image and a difference image are written to
// the build tree; with TOVRA_REGENERATE_GOLDEN set the golden image is rewritten instead.
#pragma once

#include <string>

#include "support/golden/png_io.h"

namespace corvan::testing {

// Fails the running test unless `actual` equals the image at `goldenPath` byte for byte.
// `name` names the written files: <build>/<outputDirectory>/<name>.actual.png and .diff.png.
// Under TOVRA_REGENERATE_GOLDEN the golden file is written and the test is skipped.
void ExpectMatchesGolden(const RgbaImage& actual, const std::string& goldenPath,
                         const std::string& outputDirectory, const std::string& name);

// Differences as red intensity over a dimmed copy of `golden` (same size as `actual`).
RgbaImage DifferenceImage(const RgbaImage& golden, const RgbaImage& actual);

}  // namespace corvan::testing
