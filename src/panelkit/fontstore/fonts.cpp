// Parsing the embedded fonts once. The parse uses a FreeType library of its own that lives
// only for the parse, so that nothing here is shared with the faces other threads make.
#include "panelkit/fontstore/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "panelkit/fontstore/embedded.h"
#include "panelkit/fontstore/freetype_error.h"

namespace corvan::fontstore {
namespace {

Result<Font> parseFont(FT_Library library, std::span<const uint8_t> data, std::string_view name) {
  FT_Face face = nullptr;
  if (Error err = freetypeError(
          name,
          FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face))) {
    return {{}, err};
  }
  Font font{data, face->family_name ? face->family_name : "",
            face->style_name ? face->style_name : "", face->units_per_EM, face->num_glyphs};
  FT_Done_Face(face);
  return {std::move(font), {}};
}

Result<Fonts> parseFonts() {
  FT_Library library = nullptr;
  if (Error err = freetypeError("start the rasterizer", FT_Init_FreeType(&library))) {
    return {{}, err};
  }
  auto [regular, regularErr] =
      parseFont(library, LiberationSansRegular(), "parse the regular font");
  auto [bold, boldErr] = parseFont(library, LiberationSansBold(), "parse the bold font");
  FT_Done_FreeType(library);
  if (regularErr) return {{}, regularErr};
  if (boldErr) return {{}, boldErr};
  return {{std::move(regular), std::move(bold)}, {}};
}

}  // namespace

const Result<Fonts>& fonts() {
  // A function-local static is initialised exactly once even when threads race for it.
  static const Result<Fonts> parsed = parseFonts();
  return parsed;
}

}  // namespace corvan::fontstore
