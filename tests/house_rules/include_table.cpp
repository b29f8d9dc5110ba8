// Parsing of the include table and the verdict on one include.
#include "house_rules/include_table.h"

#include <cctype>
#include <regex>
#include <sstream>

namespace houserules {
namespace {

// Returns an owned copy, empty when the text is all whitespace. The casts matter because isspace
// is undefined for negative char values.
std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// Splits at the commas that are not inside parentheses.
std::vector<std::string> SplitItems(std::string_view text) {
  std::vector<std::string> items;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')') --depth;
    // In "base (only through base/api.h), middle (parts of it, spread over two lines)" only the
    // first comma is at depth 0, which gives two items.
    if (text[i] == ',' && depth == 0) {
      items.push_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  // The last item has no comma after it. Empty text therefore yields one empty item, which the
  // parser drops for lack of a leading word.
  items.push_back(Trim(text.substr(start)));
  return items;
}

// The rows as "name <- rest" with continuation lines joined on.
std::vector<std::pair<std::string, std::string>> ReadRows(std::string_view document) {
  std::vector<std::pair<std::string, std::string>> rows;
  const size_t heading = document.find("Who may include whom");
  if (heading == std::string_view::npos) return rows;
  std::istringstream lines{std::string(document.substr(heading))};
  std::string line;
  std::getline(lines, line);  // the heading itself
  // Exactly four blanks must precede the name, so a deeper indented line fails to match and counts
  // as a continuation.
  static const std::regex kRow(R"(^\s{4}(\w+)\s+<-\s*(.*)$)");
  while (std::getline(lines, line)) {
    if (Trim(line).empty()) {
      // Blank lines between the heading and the first row are skipped; the first one after a row
      // ends the table.
      if (rows.empty()) continue;
      break;
    }
    if (!line.starts_with("    ")) break;
    std::smatch match;
    if (std::regex_match(line, match, kRow)) {
      rows.emplace_back(match[1].str(), match[2].str());
    } else if (!rows.empty()) {
      // The added space keeps words apart across the line break. Joining comes before splitting,
      // so parentheses that span lines are balanced by then.
      rows.back().second += " " + Trim(line);
    }
  }
  return rows;
}

}  // namespace

IncludeTable ParseIncludeTable(std::string_view document) {
  const auto rows = ReadRows(document);
  IncludeTable table;
  // Every row is entered before any item is read, so an item can name a directory whose row comes
  // later, and a "nothing" row exists with an empty list.
  for (const auto& [name, rest] : rows) table[name];
  static const std::regex kLeadingWord(R"(^(\w+))");
  static const std::regex kOnlyHeader(R"(only through ([\w/]+\.h))");
  for (const auto& [name, rest] : rows) {
    for (const std::string& item : SplitItems(rest)) {
      std::smatch word;
      // Items that name no row ("nothing", "the LV2 headers of ...", "(and xcb)") allow no
      // directory of ours.
      if (!std::regex_search(item, word, kLeadingWord) || !table.contains(word[1].str())) {
        continue;
      }
      Allowance allowance{word[1].str(), std::nullopt};
      std::smatch header;
      // "base (only through base/api.h)" is narrowed to that header; other remarks in parentheses
      // leave the whole directory allowed.
      if (std::regex_search(item, header, kOnlyHeader)) allowance.onlyHeader = header[1].str();
      table[name].push_back(allowance);
    }
  }
  return table;
}

// An empty result means the include is allowed; otherwise the text is the reason for the failure
// message.
std::optional<std::string> IncludeViolation(const IncludeTable& table,
                                            std::string_view fromDirectory,
                                            std::string_view included) {
  const size_t slash = included.find('/');
  // Checked first, so even a neighbour in the same directory must be included with its directory
  // name.
  if (slash == std::string_view::npos || included.starts_with("..")) {
    return "includes are written from src/, as \"directory/file.h\"";
  }
  const std::string_view directory = included.substr(0, slash);
  // Comes before the row lookup, so a directory without a row may still include its own files.
  if (directory == fromDirectory) return std::nullopt;
  const auto row = table.find(fromDirectory);
  if (row == table.end()) return "src/" + std::string(fromDirectory) + " has no row in the table";
  if (!table.contains(directory)) {
    return "src/" + std::string(directory) + " has no row in the table";
  }
  // The first allowance for the directory decides. A narrowed one compares the whole path, so
  // base/api.h passes and base/internal.h gets the message naming the permitted header.
  for (const Allowance& allowance : row->second) {
    if (allowance.directory != directory) continue;
    if (!allowance.onlyHeader || *allowance.onlyHeader == included) return std::nullopt;
    return std::string(fromDirectory) + " may include " + std::string(directory) +
           " only through " + *allowance.onlyHeader;
  }
  return std::string(fromDirectory) + " may not include " + std::string(directory);
}

}  // namespace houserules
