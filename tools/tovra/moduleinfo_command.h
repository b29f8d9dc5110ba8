// `tovra moduleinfo [BUNDLE] [--output FILE|-] [--version V] [--sub-categories A|B]`: the
// bundle's Contents/Resources/moduleinfo.json, written from what the loaded factory reports,
// so that it can never disagree with the library. Fields that a factory without
// IPluginFactory2 cannot report (class version, sub-categories) come from the options, which
// the build passes; a factory that reports them wins.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tovra::tool {

int RunModuleInfo(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors);

}  // namespace tovra::tool
