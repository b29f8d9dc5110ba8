// Faces over FreeType. Each face owns a FreeType library of its own: FreeType objects may not
// be used from two threads at once, and a private library keeps faces independent without a
// lock of their own.
#include "panelkit/fontstore/face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <unordered_map>
#include <vector>

#include "errors/format.h"
#include "native/text_encoding.h"
#include "panelkit/fontstore/fonts.h"
#include "panelkit/fontstore/freetype_error.h"
#include "renderer/pixels/solid_span.h"

namespace corvan::fontstore {
namespace {

// Glyph index 0 means the font has no glyph for the character.
struct glyph {
  FT_UInt index = 0;
  int64_t advance = 0;  // 1/64 pixel
};

// A glyph's coverage rendered at one sub-pixel offset of the pen.
struct coverageMask {
  int left = 0;  // from the pen's whole pixel to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;  // rows × width, tightly packed
};

// 16.16 to 26.6, rounded half up (the shift floors, also below zero).
int64_t roundToSixtyFourths(FT_Fixed value) { return (static_cast<int64_t>(value) + 512) >> 10; }

}  // namespace

struct Face::State {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::unordered_map<char32_t, glyph> glyphs;
  // Keyed by glyph index × 64 + the pen's 1/64-pixel phase: a glyph is rendered once for
  // each phase it is drawn at, then copied.
  std::unordered_map<uint64_t, coverageMask> masks;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }

  const glyph& find(char32_t character) {
    auto [at, added] = glyphs.try_emplace(character);
    if (!added) return at->second;
    glyph& found = at->second;
    found.index = FT_Get_Char_Index(face, character);
    FT_Fixed advance = 0;
    if (found.index != 0 && FT_Get_Advance(face, found.index, FT_LOAD_NO_HINTING, &advance) != 0) {
      found.index = 0;
    }
    found.advance = roundToSixtyFourths(advance);
    return found;
  }

  int64_t kerning(FT_UInt left, FT_UInt right) const {
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector distance{0, 0};
    // Unfitted: scaled to the size but not rounded to whole pixels, as an unhinted face needs.
    if (FT_Get_Kerning(face, left, right, FT_KERNING_UNFITTED, &distance) != 0) return 0;
    return distance.x;
  }

  // Calls visit(glyph index, pen) for every character that has a glyph, with the pen where
  // that glyph starts; answers the pen after the last one.
  template <typename Visit>
  int64_t walk(std::string_view text, int64_t pen, Visit visit) {
    FT_UInt previous = 0;
    for (char32_t character : native::decodeUTF8(text)) {
      const glyph& current = find(character);
      if (current.index == 0) continue;
      if (previous != 0) pen += kerning(previous, current.index);
      visit(current.index, pen);
      pen += current.advance;
      previous = current.index;
    }
    return pen;
  }

  const coverageMask& render(FT_UInt index, int phase) {
    const uint64_t key = (uint64_t{index} << 6) | static_cast<uint64_t>(phase);
    auto [at, added] = masks.try_emplace(key);
    if (!added) return at->second;
    coverageMask& mask = at->second;
    FT_Vector offset{phase, 0};
    FT_Set_Transform(face, nullptr, &offset);
    FT_Error status = FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (status == 0) status = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // A glyph that does not render (none of these fonts has one) is kept as an empty mask.
    if (status != 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return mask;
    mask.left = face->glyph->bitmap_left;
    mask.top = face->glyph->bitmap_top;
    mask.width = static_cast<int>(bitmap.width);
    mask.rows = static_cast<int>(bitmap.rows);
    mask.coverage.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.rows));
    const int64_t pitch = bitmap.pitch;
    for (int row = 0; row < mask.rows; ++row) {
      // A negative pitch stores the rows bottom-up from the start of the buffer.
      const int64_t memoryRow = pitch >= 0 ? row : mask.rows - 1 - row;
      const uint8_t* source = bitmap.buffer + memoryRow * (pitch >= 0 ? pitch : -pitch);
      std::copy(source, source + mask.width,
                mask.coverage.begin() + static_cast<ptrdiff_t>(row) * mask.width);
    }
    return mask;
  }
};

Face::Face(std::unique_ptr<State> state) : state_(std::move(state)) {}
Face::~Face() = default;

int64_t Face::Measure(std::string_view text) {
  return state_->walk(text, 0, [](FT_UInt, int64_t) {});
}

void Face::Draw(const renderer::Image& image, int64_t penX, int baseline, renderer::Color ink,
                std::string_view text) {
  if (ink.A == 0 || image.width <= 0 || image.height <= 0) return;
  state_->walk(text, penX, [&](FT_UInt index, int64_t pen) {
    const coverageMask& mask = state_->render(index, static_cast<int>(pen & 63));
    const int64_t left = (pen >> 6) + mask.left;
    const int64_t top = int64_t{baseline} - mask.top;
    const int64_t firstColumn = std::max<int64_t>(0, -left);
    const int64_t endColumn = std::min<int64_t>(mask.width, image.width - left);
    if (firstColumn >= endColumn) return;
    for (int row = 0; row < mask.rows; ++row) {
      const int64_t y = top + row;
      if (y < 0 || y >= image.height) continue;
      const std::span<uint8_t> pixels = image.rows.Row(static_cast<int>(y));
      // Rows are at least width × 4 bytes; a shorter one (the end of the buffer) is cut.
      const int64_t end =
          std::min<int64_t>(endColumn, static_cast<int64_t>(pixels.size() / 4) - left);
      const uint8_t* coverage = mask.coverage.data() + static_cast<ptrdiff_t>(row) * mask.width;
      if (end <= firstColumn) continue;
      renderer::pixels::BlendSolidRun(pixels.data() + static_cast<size_t>(left + firstColumn) * 4,
                                      static_cast<int>(end - firstColumn), ink,
                                      coverage + firstColumn);
    }
  });
}

Result<std::unique_ptr<Face>> newFace(bool bold, double size) {
  const Result<Fonts>& parsed = fonts();
  if (parsed.err) return {nullptr, parsed.err};
  if (!(size > 0) || !(size <= maxFaceSize)) {
    return {nullptr, Errorf("fontstore: face size %g is not usable", size)};
  }
  const auto size26Dot6 = static_cast<FT_F26Dot6>(std::floor(size * 64 + 0.5));
  if (size26Dot6 <= 0) return {nullptr, Errorf("fontstore: face size %g is not usable", size)};

  auto state = std::make_unique<Face::State>();
  if (Error err = freetypeError("start the rasterizer", FT_Init_FreeType(&state->library))) {
    return {nullptr, err};
  }
  const Font& font = bold ? parsed.value.Bold : parsed.value.Regular;
  if (Error err =
          freetypeError("open a face", FT_New_Memory_Face(state->library, font.Data.data(),
                                                          static_cast<FT_Long>(font.Data.size()), 0,
                                                          &state->face))) {
    return {nullptr, err};
  }
  if (Error err = freetypeError("set the face size",
                                FT_Set_Char_Size(state->face, 0, size26Dot6, 72, 72))) {
    return {nullptr, err};
  }
  return {std::unique_ptr<Face>(new Face(std::move(state))), {}};
}

}  // namespace corvan::fontstore
