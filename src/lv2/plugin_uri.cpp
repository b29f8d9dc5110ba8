// Forming the plug-in URIs, preset URIs and port symbols.
#include "lv2/plugin_uri.h"

#include <cctype>

namespace corvan::lv2 {

// Builds each name from the arguments alone, so the running binary and the generated description
// arrive at the same strings. The editor and preset forms extend a finished plug-in URI, so
// PluginURI comes first.
std::string PluginURI(std::string_view vendorURL, std::string_view classID) {
  while (!vendorURL.empty() && vendorURL.back() == '/') vendorURL.remove_suffix(1);
  std::string uri(vendorURL);
  uri += "/lv2/";
  uri += classID;
  return uri;
}

std::string EditorURI(std::string_view pluginURI) {
  std::string uri(pluginURI);
  uri += "#ui";
  return uri;
}

std::string PresetURI(std::string_view pluginURI, int programIndex) {
  std::string uri(pluginURI);
  uri += "/preset/";
  uri += std::to_string(programIndex + 1);
  return uri;
}

std::string PortSymbol(std::string_view name) {
  // A symbol may not start with a digit.
  const bool digitFirst = !name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) != 0;
  std::string symbol = digitFirst ? "_" : "";
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Works byte by byte and keeps ASCII only: a letter that takes two bytes in UTF-8 becomes two
    // underscores.
    symbol += std::isalnum(byte) != 0 && byte < 0x80 ? static_cast<char>(std::tolower(byte)) : '_';
  }
  if (symbol.empty()) return "control";
  return symbol;
}

}  // namespace corvan::lv2
