// Reading the font manifest.
#include "panelkit/fontstore/manifest.h"

#include <charconv>

#include "errors/format.h"

namespace corvan::fontstore {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> found;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    if (i > start) found.push_back(line.substr(start, i - start));
  }
  return found;
}

bool isHexadecimal(std::string_view text) {
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !letter) return false;
  }
  return true;
}

// A decimal, optionally signed, 64-bit size. A file cannot be smaller than nothing, so a
// negative size is refused although it reads as a number.
Result<int64_t> parseSize(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int64_t size = 0;
  const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
  if (digits.empty() || end != digits.data() + digits.size() ||
      status == std::errc::invalid_argument) {
    return {0, Errorf("size %q is not a decimal number", text)};
  }
  if (status == std::errc::result_out_of_range) {
    return {0, Errorf("size %q is out of range", text)};
  }
  if (size < 0) return {0, Errorf("size %q is negative", text)};
  return {size, {}};
}

}  // namespace

Result<std::vector<Entry>> ParseManifest(std::string_view text) {
  std::vector<Entry> entries;
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;

    const std::vector<std::string_view> words = fields(line);
    if (words.empty() || words.front().front() == '#') continue;
    // A digest must be hexadecimal as well as 64 characters long: anything else cannot be
    // the SHA-256 of a file.
    if (words.size() != 4 || words[0].size() != 64 || !isHexadecimal(words[0])) {
      return {{},
              Errorf("fontstore: manifest line %d: want SHA-256, size, store path and staged path",
                     number)};
    }
    auto [size, err] = parseSize(words[1]);
    if (err) return {{}, Errorf("fontstore: manifest line %d: %v", number, err)};
    entries.push_back({std::string(words[0]), size, std::string(words[2]), std::string(words[3])});
  }
  return {std::move(entries), {}};
}

}  // namespace corvan::fontstore
