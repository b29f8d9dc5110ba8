// The font manifest: a listing of font files with their digests, sizes and paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"

namespace corvan::fontstore {

struct Entry {
  std::string SHA256;  // 64 hexadecimal characters
  int64_t Size = 0;    // bytes
  std::string Store;   // the file's path in the font store it comes from
  std::string Staged;  // the path of the build's copy
  friend bool operator==(const Entry&, const Entry&) = default;
};

// Lines are separated by line feeds; a line that is blank or whose first non-space character
// is '#' is a comment; every other line holds exactly the four fields of an Entry separated
// by white space. Line numbers in errors count every line from 1, comments included.
Result<std::vector<Entry>> ParseManifest(std::string_view text);

}  // namespace corvan::fontstore
