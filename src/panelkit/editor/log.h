// The panel toolkit's own failures (a layout that cannot be built, a failed copy, a list that
// cannot open) go to standard error as dated lines; nothing reaches the host.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace corvan::panelkit {

// "year/month/day hour:minute:second text\n", the time as given.
std::string datedLine(const std::tm& local, std::string_view text);

// Writes `text` as one dated line (the local time now) to standard error, in a single write.
void logLine(std::string_view text);

}  // namespace corvan::panelkit
