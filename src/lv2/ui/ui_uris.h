// The permanent URIs of a class's LV2 plug-in and of its editor. Projects find both by them
// forever, so the rule never changes: the plug-in is the vendor's URL, "/lv2/" and the class
// identifier; its editor is the plug-in's URI with "#ui".
#pragma once

#include <string>

#include "framework/plugin/plugin.h"

namespace corvan::lv2::ui {

std::string pluginURI(const std::string& vendorURL, const plugin::Info& info);
std::string editorURI(const std::string& vendorURL, const plugin::Info& info);

}  // namespace corvan::lv2::ui
