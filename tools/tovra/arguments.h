// Command-line arguments of one tovra command: options with a value ("--block 256" or
// "--block=256", repeatable where the command allows it) and positional operands.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace tovra::tool {

class Arguments {
 public:
  // `valued` lists the options that take a value; any other "--name" is an error.
  // Empty on success, otherwise the one-line reason.
  std::string Parse(const std::vector<std::string>& words, const std::vector<std::string>& valued);

  const std::vector<std::string>& positional() const { return positional_; }
  // Every value given for `name`, in order.
  std::vector<std::string> all(const std::string& name) const;
  // The last value given for `name`, or `fallback`.
  std::string last(const std::string& name, const std::string& fallback) const;
  bool has(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> positional_;
};

// Integer and decimal option values; the reason names the option.
std::string ParseInteger(const std::string& option, const std::string& text, long minimum,
                         long maximum, long* value);
std::string ParseSeconds(const std::string& option, const std::string& text, double maximum,
                         double* value);

// A command's way to give up: prints "tovra: COMMAND: reason" on `errors` and returns the
// failure status, so that `return fail(reason);` ends the command.
inline auto CommandFailure(std::FILE* errors, const char* command) {
  return [errors, command](const std::string& reason) {
    std::fprintf(errors, "tovra: %s: %s\n", command, reason.c_str());
    return 1;
  };
}

}  // namespace tovra::tool
