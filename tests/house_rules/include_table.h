// The "who may include whom" table of the design document, parsed, and the verdict on one
// include written in a file of a given source directory.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace houserules {

// One directory a row allows; when the row narrows it to one header ("only through
// tables/host_api.h"), that header is the only file of the directory that may be included.
struct Allowance {
  std::string directory;
  std::optional<std::string> onlyHeader;
};

// Row name (a directory under src/) -> what it may include besides itself.
using IncludeTable = std::map<std::string, std::vector<Allowance>, std::less<>>;

// Reads the indented table that follows the "Who may include whom" heading. An empty table
// means the heading or its rows were not found.
IncludeTable ParseIncludeTable(std::string_view document);

// Empty when `fromDirectory` may include `included` (a path as written between the quotes);
// otherwise the reason in words.
std::optional<std::string> IncludeViolation(const IncludeTable& table,
                                            std::string_view fromDirectory,
                                            std::string_view included);

}  // namespace houserules
