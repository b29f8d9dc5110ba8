// The permanent names of the LV2 description: plug-in URIs, preset URIs and port symbols.
// Hosts store these in their projects, so the rules below may never change.
#pragma once

#include <string>
#include <string_view>

namespace corvan::lv2 {

// "<vendor URL>/lv2/<class identifier>", the vendor URL without a trailing slash:
// https://tovra.audio + audio.tovra.tovrareverb -> https://tovra.audio/lv2/audio.tovra.tovrareverb.
std::string PluginURI(std::string_view vendorURL, std::string_view classID);

// "<plug-in URI>#ui": the plug-in's editor.
std::string EditorURI(std::string_view pluginURI);

// "<plug-in URI>/preset/<n>", n counting the factory programs from 1.
std::string PresetURI(std::string_view pluginURI, int programIndex);

// A port symbol from a parameter name: lower case, every character that is not a letter or a
// digit turned into '_', and a leading '_' before a digit ("T60" -> "t60", "Dry/Wet" ->
// "dry_wet"). Empty names give "control".
std::string PortSymbol(std::string_view name);

}  // namespace corvan::lv2
