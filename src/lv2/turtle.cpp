// Writing the manifest, the class descriptions and the presets as Turtle text.
#include "lv2/turtle.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

#include "errors/format.h"
#include "framework/plugin/registration.h"
#include "lv2/plugin_uri.h"

namespace corvan::lv2 {
namespace {

// Renders the registered classes as Turtle: one manifest for the bundle, then a description and a
// presets file per class. WriteBundleDescription drives the work and gathers the descriptions of
// all classes before it opens the first file, so a class that cannot be described leaves the
// directory untouched. The rendering functions only build strings, and writeFile stores them. Port
// order and symbols come from the PortLayout in each description, the same type the running
// instance connects by. These prefixes open each document, because a Turtle file is parsed on its
// own.
constexpr std::string_view kPrefixes =
    "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Adds the brackets and escapes nothing, so the text must already be a valid IRI. Bare file names
// pass through as relative references, resolved against the file that holds them.
std::string iri(std::string_view text) { return Sprintf("<%s>", text); }

// The units vocabulary's term for a parameter's unit text, or empty for one it has none for.
std::string_view unitTerm(std::string_view unit) {
  if (unit == "ms") return "units:ms";
  if (unit == "s") return "units:s";
  if (unit == "%") return "units:pc";
  if (unit == "Hz") return "units:hz";
  if (unit == "dB") return "units:db";
  return {};
}

std::string_view designation(ChannelRole role) {
  switch (role) {
    case ChannelRole::left:
      return "pg:left";
    case ChannelRole::right:
      return "pg:right";
    case ChannelRole::center:
      return "pg:center";
    case ChannelRole::none:
      break;
  }
  return {};
}

// Ports, groups and the main input and output statements take the URI from here, so their
// references meet.
std::string groupURI(const classDescription& description, bool input) {
  return description.uri + (input ? "#input" : "#output");
}

std::string_view groupKind(int32_t channels) {
  if (channels == 1) return ", pg:MonoGroup";
  if (channels == 2) return ", pg:StereoGroup";
  return "";
}

// Minor and micro version from "major.minor.micro"; missing parts are 0.
void versionNumbers(std::string_view version, int& minor, int& micro) {
  int parts[3] = {0, 0, 0};
  for (int& part : parts) {
    // from_chars stops where the number ends: "1.4.2" gives 1, 4 and 2, and "2.5" leaves micro at
    // 0. A part without digits stays 0 as well.
    const auto result = std::from_chars(version.data(), version.data() + version.size(), part);
    version.remove_prefix(static_cast<size_t>(result.ptr - version.data()));
    if (version.empty() || version.front() != '.') break;
    version.remove_prefix(1);
  }
  minor = parts[1];
  micro = parts[2];
}

void appendAudioPort(std::string& out, const classDescription& description, const AudioPort& port,
                     size_t index) {
  out += Sprintf("    [\n        a lv2:AudioPort, %s ;\n",
                 port.input ? "lv2:InputPort" : "lv2:OutputPort");
  // The last statement has no semicolon, because the optional group lines supply their own before
  // the bracket closes.
  out += Sprintf("        lv2:index %d ;\n        lv2:symbol %s ;\n        lv2:name %s", index,
                 TurtleString(port.symbol), TurtleString(port.name));
  // Group and designation are written together or not at all: ports with no role belong to no
  // group.
  if (const std::string_view role = designation(port.role); !role.empty()) {
    out += Sprintf(" ;\n        pg:group %s ;\n        lv2:designation %s",
                   iri(groupURI(description, port.input)), role);
  }
  out += "\n    ]";
}

void appendControlPort(std::string& out, const ControlPort& port, size_t index) {
  out += "    [\n        a lv2:ControlPort, lv2:InputPort ;\n";
  out += Sprintf("        lv2:index %d ;\n        lv2:symbol %s ;\n        lv2:name %s ;\n", index,
                 TurtleString(port.symbol), TurtleString(port.name));
  out += Sprintf("        lv2:default %s ;\n        lv2:minimum %s ;\n        lv2:maximum %s",
                 TurtleNumber(port.defaultValue), TurtleNumber(port.minimum),
                 TurtleNumber(port.maximum));
  if (const std::string_view unit = unitTerm(port.unit); !unit.empty()) {
    out += Sprintf(" ;\n        units:unit %s", unit);
  }
  if (port.enumeration) {
    out += " ;\n        lv2:portProperty lv2:integer, lv2:enumeration";
    for (size_t point = 0; point < port.scalePoints.size(); ++point) {
      // The first scale point carries the predicate and later ones only a comma, which makes them
      // one object list.
      out += point == 0 ? " ;\n        lv2:scalePoint " : " , ";
      out += Sprintf("[\n            rdfs:label %s ;\n            rdf:value %s\n        ]",
                     TurtleString(port.scalePoints[point].label),
                     TurtleNumber(port.scalePoints[point].value));
    }
  }
  out += "\n    ]";
}

void appendGroups(std::string& out, const classDescription& description) {
  const PortLayout& ports = description.ports;
  for (const bool input : {true, false}) {
    const int32_t channels = input ? ports.inputChannels : ports.outputChannels;
    // Other channel counts get ports without roles, which name no group, so none is declared for
    // them.
    if (channels != 1 && channels != 2) continue;
    out += Sprintf("%s\n    a %s%s ;\n    lv2:symbol %s ;\n    rdfs:label %s .\n\n",
                   iri(groupURI(description, input)), input ? "pg:InputGroup" : "pg:OutputGroup",
                   groupKind(channels), TurtleString(input ? "input" : "output"),
                   TurtleString(input ? "Input" : "Output"));
  }
}

Error writeFile(const std::string& path, const std::string& text) {
  // Binary mode keeps the line ends as written on any platform, and trunc replaces the file of an
  // earlier build.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffered text, so the test below also catches a failure that shows only
  // then, such as a full disk.
  file.close();
  if (!file) return Errorf("lv2 description: write %s: %s", path, std::strerror(errno));
  return Error();
}

}  // namespace

std::string TurtleString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // A double-quoted Turtle string cannot hold these four characters raw. Other bytes, UTF-8
    // among them, pass through unchanged.
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

std::string TurtleNumber(double value) {
  char buffer[64];
  // to_chars gives the shortest text that reads back as the same float and ignores the locale.
  // Without the cast, a double that came from the float 0.1 would print as 0.10000000149011612.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value));
  std::string text(buffer, result.ptr);
  // A whole number gets a fraction, 20 becoming 20.0, so that Turtle reads a decimal and not an
  // integer. Text with an exponent is already a double.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Both the manifest's seeAlso and the written file use this name; they have to agree for a host to
// find the description.
std::string DescriptionFileName(const classDescription& description) {
  return description.info.ID + ".ttl";
}

std::string PresetsFileName(const classDescription& description) {
  return description.info.ID + ".presets.ttl";
}

std::string ManifestTurtle(const std::vector<classDescription>& classes,
                           std::string_view binaryName) {
  std::string out(kPrefixes);
  for (const classDescription& description : classes) {
    out += Sprintf("%s\n    a lv2:Plugin ;\n    lv2:binary %s ;\n    rdfs:seeAlso %s .\n\n",
                   iri(description.uri), iri(binaryName), iri(DescriptionFileName(description)));
    if (description.editor) {
      // The editor's binary sits beside the plug-in's: "<name>_ui.so" for "<name>.so".
      std::string_view stem = binaryName.substr(0, binaryName.rfind(".so"));
      // Without ".so" in the name, rfind returns npos and the whole name becomes the stem.
      out += Sprintf(
          "%s\n    a ui:X11UI ;\n    ui:binary %s ;\n"
          "    lv2:requiredFeature ui:parent, ui:idleInterface ;\n"
          "    lv2:optionalFeature ui:resize, ui:touch, ui:noUserResize, urid:map, "
          "opts:options ;\n"
          "    opts:supportedOption ui:scaleFactor ;\n"
          "    lv2:extensionData ui:idleInterface, ui:showInterface, ui:resize .\n\n",
          iri(EditorURI(description.uri)), iri(Sprintf("%s_ui.so", stem)));
    }
    for (const presetDescription& preset : description.presets) {
      out += Sprintf("%s\n    a pset:Preset ;\n    lv2:appliesTo %s ;\n    rdfs:seeAlso %s .\n\n",
                     iri(preset.uri), iri(description.uri), iri(PresetsFileName(description)));
    }
  }
  return out;
}

std::string DescriptionTurtle(const classDescription& description, std::string_view version) {
  int minor = 0, micro = 0;
  versionNumbers(version, minor, micro);
  std::string out(kPrefixes);
  // Each group is a subject of its own, closed with a full stop, so it has to come before the
  // plug-in's statement opens.
  appendGroups(out, description);
  const PortLayout& ports = description.ports;
  out += Sprintf("%s\n    a lv2:Plugin, lv2:ReverbPlugin, doap:Project ;\n    doap:name %s ;\n",
                 iri(description.uri), TurtleString(description.info.Name));
  out += "    doap:license <http://opensource.org/licenses/mit> ;\n";
  out += Sprintf("    doap:maintainer [\n        foaf:name %s",
                 TurtleString(description.vendor.Vendor));
  // An empty URL is left out, because empty angle brackets would refer to the document itself.
  if (!description.vendor.URL.empty()) {
    out += Sprintf(" ;\n        foaf:homepage %s", iri(description.vendor.URL));
  }
  if (!description.vendor.Email.empty()) {
    out += Sprintf(" ;\n        foaf:mbox %s", iri("mailto:" + description.vendor.Email));
  }
  out += "\n    ] ;\n";
  out += Sprintf("    lv2:minorVersion %d ;\n    lv2:microVersion %d ;\n", minor, micro);
  if (description.editor) out += Sprintf("    ui:ui %s ;\n", iri(EditorURI(description.uri)));
  out +=
      "    lv2:optionalFeature lv2:hardRTCapable, opts:options, urid:map, "
      "bufsz:boundedBlockLength ;\n";
  out += "    opts:supportedOption bufsz:maxBlockLength ;\n";
  // These are the same channel counts as in appendGroups, so the reference always has a declared
  // group.
  if (ports.inputChannels == 1 || ports.inputChannels == 2) {
    out += Sprintf("    pg:mainInput %s ;\n", iri(groupURI(description, true)));
  }
  if (ports.outputChannels == 1 || ports.outputChannels == 2) {
    out += Sprintf("    pg:mainOutput %s ;\n", iri(groupURI(description, false)));
  }
  out += "    lv2:port\n";
  // One counter runs through both lists, matching the positions in locations_: with stereo in and
  // out, the audio ports take 0 to 3 and the first control 4.
  size_t index = 0;
  for (const AudioPort& port : ports.audio) {
    if (index > 0) out += " ,\n";
    appendAudioPort(out, description, port, index++);
  }
  for (const ControlPort& port : ports.controls) {
    if (index > 0) out += " ,\n";
    appendControlPort(out, port, index++);
  }
  out += " .\n";
  return out;
}

// A class without presets still gets its file, holding only the prefixes.
std::string PresetsTurtle(const classDescription& description) {
  std::string out(kPrefixes);
  for (const presetDescription& preset : description.presets) {
    out += Sprintf("%s\n    a pset:Preset ;\n    lv2:appliesTo %s ;\n    rdfs:label %s",
                   iri(preset.uri), iri(description.uri), TurtleString(preset.name));
    // Values are matched by position: preset.values needs an entry for each control, in the order
    // of ports.controls. The file names the port by symbol, not by index.
    for (size_t control = 0; control < description.ports.controls.size(); ++control) {
      out += control == 0 ? " ;\n    lv2:port " : " , ";
      out += Sprintf("[\n        lv2:symbol %s ;\n        pset:value %s\n    ]",
                     TurtleString(description.ports.controls[control].symbol),
                     TurtleNumber(preset.values[control]));
    }
    out += " .\n\n";
  }
  return out;
}

Error WriteBundleDescription(const std::string& directory, std::string_view binaryName,
                             std::string_view version) {
  const RegisteredClassList* classes = registeredClasses();
  if (classes == nullptr || classes->empty()) {
    return Errorf("lv2 description: no classes registered");
  }
  const plugin::FactoryInfo vendor = plugin::CurrentFactoryInfo();
  std::vector<classDescription> descriptions;
  for (const registeredClass& entry : *classes) {
    auto [description, err] = DescribeClass(entry, vendor);
    if (err) return err;
    descriptions.push_back(std::move(description));
  }
  const std::string base = directory + "/";
  // Writing stops at the first failure, and files already written stay in the directory.
  if (Error err = writeFile(base + "manifest.ttl", ManifestTurtle(descriptions, binaryName))) {
    return err;
  }
  for (const classDescription& description : descriptions) {
    if (Error err = writeFile(base + DescriptionFileName(description),
                              DescriptionTurtle(description, version))) {
      return err;
    }
    if (Error err = writeFile(base + PresetsFileName(description), PresetsTurtle(description))) {
      return err;
    }
  }
  return Error();
}

}  // namespace corvan::lv2
