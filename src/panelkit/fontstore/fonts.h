// The two embedded fonts, parsed once per process and shared by every editor.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "errors/error.h"

namespace corvan::fontstore {

// What parsing one font file found.
struct Font {
  std::span<const uint8_t> Data;  // the file's bytes, which faces read in place
  std::string Family;
  std::string Style;
  int UnitsPerEm = 0;
  int64_t Glyphs = 0;
};

struct Fonts {
  Font Regular;
  Font Bold;
};

// The parsed pair, computed on first use by whichever thread asks first and kept for the
// life of the process. The embedded data always parses; were it not to, the error is kept and
// every face made afterwards fails with it.
const Result<Fonts>& fonts();

}  // namespace corvan::fontstore
