// The Turtle text of the bundle: manifest.ttl, one description per class and one presets file
// per class, generated from what the classes report so that it cannot drift from the code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "lv2/class_description.h"

namespace corvan::lv2 {

// A Turtle string literal: quoted, with backslash, quote and line breaks escaped.
std::string TurtleString(std::string_view text);
// A Turtle decimal or double for a port value: the value as a 32-bit float (what the host's
// port holds), shortest round trip, always with a '.' or an exponent.
std::string TurtleNumber(double value);

// The file names inside the bundle for one class.
std::string DescriptionFileName(const classDescription& description);
std::string PresetsFileName(const classDescription& description);

std::string ManifestTurtle(const std::vector<classDescription>& classes,
                           std::string_view binaryName);
// `version` is "major.minor.micro"; the minor and micro numbers become the plug-in's.
std::string DescriptionTurtle(const classDescription& description, std::string_view version);
std::string PresetsTurtle(const classDescription& description);

// Describes every registered class and writes all files into `directory`. Errors: "lv2
// description: no classes registered", the class's own, "lv2 description: write %s: %s".
Error WriteBundleDescription(const std::string& directory, std::string_view binaryName,
                             std::string_view version);

}  // namespace corvan::lv2
