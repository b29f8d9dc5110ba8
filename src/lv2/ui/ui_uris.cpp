/*
 * Derives both URIs from the vendor URL and class identifier, the editor's by extending the
 * plug-in's.
 */
#include "lv2/ui/ui_uris.h"

namespace corvan::lv2::ui {

std::string pluginURI(const std::string& vendorURL, const plugin::Info& info) {
  return vendorURL + "/lv2/" + info.ID;
}

std::string editorURI(const std::string& vendorURL, const plugin::Info& info) {
  return pluginURI(vendorURL, info) + "#ui";
}

}  // namespace corvan::lv2::ui
