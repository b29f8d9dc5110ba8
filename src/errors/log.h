// Failures that no caller can take back (in the panel toolkit: a layout that cannot be built, a
// failed copy, a list that cannot open; in the LV2 UI: a refused instantiation) go to standard
// error as dated lines; nothing reaches the host.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace corvan {

// "year/month/day hour:minute:second text\n", the time as given.
std::string datedLine(const std::tm& local, std::string_view text);

// Writes `text` as one dated line (the local time now) to standard error, in a single write.
void logLine(std::string_view text);

}  // namespace corvan
