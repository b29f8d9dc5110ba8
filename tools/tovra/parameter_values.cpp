// Matching typed parameter names and values to ids and normalized values.
#include "tools/tovra/parameter_values.h"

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

// The value texts of a stepped parameter, quoted where they hold spaces, for an error.
std::string listOf(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ", ";
    list += name.find(' ') == std::string::npos ? name : "'" + name + "'";
  }
  return list;
}

// The number at the start of a typed value, as an editor reads it: an optional sign, digits
// with a fraction after a point or a comma (or a fraction alone), an optional exponent; each
// part as long as it can be. `unit` is the trimmed rest. False when no number starts it.
bool splitNumber(const std::string& typed, std::string* number, std::string* unit) {
  size_t first = typed.find_first_not_of(" \t");
  size_t last = typed.find_last_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::string text = typed.substr(first, last - first + 1);
  auto digitAt = [&](size_t at) {
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
  };
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const size_t integerStart = at;
  while (digitAt(at)) ++at;
  const bool integer = at > integerStart;
  if (at < text.size() && (text[at] == '.' || text[at] == ',') && (integer || digitAt(at + 1))) {
    ++at;
    while (digitAt(at)) ++at;
  } else if (!integer) {
    return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (digitAt(exponent)) {
      at = exponent;
      while (digitAt(at)) ++at;
    }
  }
  *number = text.substr(0, at);
  size_t rest = text.find_first_not_of(" \t", at);
  *unit = rest == std::string::npos ? "" : text.substr(rest);
  return true;
}

// What the unit typed after a number multiplies it by: 1 for none or the parameter's own
// unit, 1000 for "k" (also before the unit) and for seconds typed into milliseconds; 0 when
// the unit does not fit the parameter.
double unitFactor(const std::string& typed, const std::string& unit) {
  const std::string given = lower(typed), own = lower(unit);
  if (given.empty() || given == own) return 1;
  if (given == "k" || (!own.empty() && given == "k" + own)) return 1000;
  if (typed == "s" && unit == "ms") return 1000;
  return 0;
}

std::vector<std::string> valueTexts(const PluginInstance& instance,
                                    const ParameterDescription& parameter) {
  std::vector<std::string> names;
  for (int32_t step = 0; step <= parameter.stepCount; ++step) {
    names.push_back(
        instance.ValueText(parameter.id, static_cast<double>(step) / parameter.stepCount));
  }
  return names;
}

std::string stepped(const PluginInstance& instance, const ParameterDescription& parameter,
                    const std::string& text, double* normalized) {
  const int32_t steps = parameter.stepCount;
  const std::vector<std::string> names = valueTexts(instance, parameter);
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
  return parameter.title + "=" + text + ": unknown value (one of " + listOf(names) + ")";
}

}  // namespace

std::string ValueNames(const PluginInstance& instance, const ParameterDescription& parameter) {
  return parameter.stepCount > 0 ? listOf(valueTexts(instance, parameter)) : "";
}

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
  // As typed into the editor: "800", "800 ms", "0.8 s", "1,5", "30 %".
  std::string digits, unit;
  if (!splitNumber(text, &digits, &unit)) return parameter.title + "=" + text + ": not a number";
  const double factor = unitFactor(unit, parameter.units);
  if (factor == 0) {
    return parameter.title + "=" + text + ": unknown unit " + unit +
           (parameter.units.empty() ? " (the parameter has none)"
                                    : " (the parameter is in " + parameter.units + ")");
  }
  if (size_t comma = digits.find(','); comma != std::string::npos) digits[comma] = '.';
  double plain = 0;
  if (!ParseNumber(digits, &plain)) return parameter.title + "=" + text + ": not a number";
  plain *= factor;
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
