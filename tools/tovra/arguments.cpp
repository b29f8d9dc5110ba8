// Parsing one command's words into options and operands.
#include "tools/tovra/arguments.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "tools/tovra/parameter_values.h"

namespace tovra::tool {

// Options and operands may be mixed until a bare "--", after which words starting with dashes are
// operands too. Results are appended to the members without clearing them, and a failure leaves
// what was parsed before it.
std::string Arguments::Parse(const std::vector<std::string>& words,
                             const std::vector<std::string>& valued) {
  bool operandsOnly = false;
  for (size_t index = 0; index < words.size(); ++index) {
    const std::string& word = words[index];
    // The length test sends "--" itself into this branch, along with short words such as "-" or
    // "-x", which count as operands.
    if (operandsOnly || word.size() < 3 || word.compare(0, 2, "--") != 0) {
      if (word == "--") {
        operandsOnly = true;
        continue;
      }
      positional_.push_back(word);
      continue;
    }
    std::string name = word.substr(2);
    std::string value;
    bool inlineValue = false;
    // Only the first '=' splits, so "--set=Mix=30" gives the name "set" and the value "Mix=30".
    // "--block=" gives an empty value and does not consume the next word.
    if (size_t equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
      inlineValue = true;
    }
    if (std::find(valued.begin(), valued.end(), name) == valued.end()) {
      return "unknown option --" + name;
    }
    if (!inlineValue) {
      // The next word is taken as the value whatever it looks like, even if it starts with "--".
      if (index + 1 >= words.size()) return "--" + name + " needs a value";
      value = words[++index];
    }
    options_.emplace_back(name, value);
  }
  return "";
}

std::vector<std::string> Arguments::all(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& [option, value] : options_) {
    if (option == name) values.push_back(value);
  }
  return values;
}

// Later entries overwrite earlier ones: "--block 64 --block 256" gives 256. An option given with
// an empty value returns that, not the fallback.
std::string Arguments::last(const std::string& name, const std::string& fallback) const {
  std::string found = fallback;
  for (const auto& [option, value] : options_) {
    if (option == name) found = value;
  }
  return found;
}

bool Arguments::has(const std::string& name) const {
  return std::any_of(options_.begin(), options_.end(),
                     [&](const auto& option) { return option.first == name; });
}

std::string ParseInteger(const std::string& option, const std::string& text, long minimum,
                         long maximum, long* value) {
  // strtol reports overflow through errno but never clears it, so an older error would otherwise
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  long parsed = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  // The empty test must come first, since `end` is still null then. Requiring `end` at the
  // terminator rejects "12x" and "abc", and both bounds are inclusive.
  if (text.empty() || errno != 0 || *end != '\0' || parsed < minimum || parsed > maximum) {
    return "--" + option + " " + text + ": expected a whole number from " +
           std::to_string(minimum) + " to " + std::to_string(maximum);
  }
  *value = parsed;
  return "";
}

// Zero and `maximum` are both accepted; a caller that needs more than zero checks that itself.
// `*value` is written only on success.
std::string ParseSeconds(const std::string& option, const std::string& text, double maximum,
                         double* value) {
  double parsed = 0;
  if (!ParseNumber(text, &parsed) || parsed < 0 || parsed > maximum) {
    return "--" + option + " " + text + ": expected seconds from 0 to " +
           std::to_string(static_cast<long>(maximum));
  }
  *value = parsed;
  return "";
}

}  // namespace tovra::tool
