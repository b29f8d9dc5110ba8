#include "tovra/parameter_values.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tovra::tool {
namespace {

std::string lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The words of a text: runs of letters and digits, lower case.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      current.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    } else if (!current.empty()) {
      out.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

// True when `needle` occurs as a run of consecutive whole words of `haystack`.
bool containsWords(const std::vector<std::string>& haystack,
                   const std::vector<std::string>& needle) {
  if (needle.empty() || needle.size() > haystack.size()) return false;
  for (size_t start = 0; start + needle.size() <= haystack.size(); ++start) {
    bool all = true;
    for (size_t index = 0; index < needle.size() && all; ++index) {
      all = haystack[start + index] == needle[index];
    }
    if (all) return true;
  }
  return false;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

std::string stepped(const PluginInstance& instance, const ParameterDescription& parameter,
                    const std::string& text, double* normalized) {
  const int32_t steps = parameter.stepCount;
  std::vector<std::string> names;
  for (int32_t step = 0; step <= steps; ++step) {
    names.push_back(instance.ValueText(parameter.id, static_cast<double>(step) / steps));
  }
  for (int32_t step = 0; step <= steps; ++step) {
    if (!names[static_cast<size_t>(step)].empty() &&
        lower(names[static_cast<size_t>(step)]) == lower(text)) {
      *normalized = static_cast<double>(step) / steps;
      return "";
    }
  }
  // A word match picks the value text with the fewest words around the typed ones; two
  // equally close candidates are ambiguous rather than silently the first.
  const std::vector<std::string> typed = words(text);
  int32_t best = -1;
  size_t bestLength = 0;
  bool tie = false;
  for (int32_t step = 0; step <= steps; ++step) {
    std::vector<std::string> candidate = words(names[static_cast<size_t>(step)]);
    if (!containsWords(candidate, typed)) continue;
    if (best < 0 || candidate.size() < bestLength) {
      best = step;
      bestLength = candidate.size();
      tie = false;
    } else if (candidate.size() == bestLength) {
      tie = true;
    }
  }
  if (best >= 0 && !tie) {
    *normalized = static_cast<double>(best) / steps;
    return "";
  }
  if (tie) return parameter.title + "=" + text + ": ambiguous, matches several values";
  double plain = 0;
  if (ParseNumber(text, &plain)) {
    if (plain < parameter.plainMinimum || plain > parameter.plainMaximum ||
        plain != std::floor(plain)) {
      return parameter.title + "=" + text + ": out of range (" + number(parameter.plainMinimum) +
             " to " + number(parameter.plainMaximum) + " in steps of 1)";
    }
    vst3::IEditController* controller = instance.controller();
    *normalized = controller->vtbl->plainParamToNormalized(controller, parameter.id, plain);
    return "";
  }
  return parameter.title + "=" + text + ": unknown value";
}

}  // namespace

bool ParseNumber(const std::string& text, double* value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  errno = 0;
  char* end = nullptr;
  double parsed = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

bool SplitAssignment(const std::string& text, std::string* name, std::string* value) {
  size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  *name = text.substr(0, equals);
  *value = text.substr(equals + 1);
  return true;
}

const ParameterDescription* FindParameter(const std::vector<ParameterDescription>& parameters,
                                          const std::string& name) {
  for (const ParameterDescription& parameter : parameters) {
    if (lower(parameter.title) == lower(name)) return &parameter;
  }
  for (const ParameterDescription& parameter : parameters) {
    if (lower(parameter.shortTitle) == lower(name)) return &parameter;
  }
  return nullptr;
}

std::string ParseParameterValue(const PluginInstance& instance,
                                const ParameterDescription& parameter, const std::string& text,
                                double* normalized) {
  if (text.empty()) return parameter.title + ": no value given";
  if (parameter.stepCount > 0) return stepped(instance, parameter, text, normalized);
  std::string digits = text;
  if (!parameter.units.empty() && digits.size() > parameter.units.size() &&
      lower(digits.substr(digits.size() - parameter.units.size())) == lower(parameter.units)) {
    digits.resize(digits.size() - parameter.units.size());
    while (!digits.empty() && digits.back() == ' ') digits.pop_back();
  }
  double plain = 0;
  if (!ParseNumber(digits, &plain)) {
    return parameter.title + "=" + text + ": not a number";
  }
  double low = std::fmin(parameter.plainMinimum, parameter.plainMaximum);
  double high = std::fmax(parameter.plainMinimum, parameter.plainMaximum);
  if (plain < low || plain > high) {
    std::string units = parameter.units.empty() ? "" : " " + parameter.units;
    return parameter.title + "=" + text + ": out of range (" + number(low) + " to " + number(high) +
           units + ")";
  }
  vst3::IEditController* controller = instance.controller();
  *normalized = controller->vtbl->plainParamToNormalized(controller, parameter.id, plain);
  if (!std::isfinite(*normalized) || *normalized < 0 || *normalized > 1) {
    return parameter.title + "=" + text + ": the plug-in cannot convert it";
  }
  return "";
}

}  // namespace tovra::tool
