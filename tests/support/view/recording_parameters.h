// A parameter access that records every edit call in order ("BeginEdit 7", "PerformEdit 7 0.25",
// "EndEdit 7") and answers from a table of known parameters, so tests can see exactly what a
// host would have heard. Header only, like the fake editors.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "errors/format.h"
#include "framework/editor/editor.h"

namespace corvan::testing {

class RecordingParameters final : public plugin::EditorParameterAccess {
 public:
  // Known parameters and their current normalized values.
  std::map<uint32_t, double> values;
  // Returned by BeginEdit instead of success when set.
  Error beginError;
  mutable std::vector<std::string> calls;

  std::pair<double, bool> Normalized(uint32_t id) const override {
    auto found = values.find(id);
    if (found == values.end()) return {0.0, false};
    return {found->second, true};
  }
  Error BeginEdit(uint32_t id) const override {
    calls.push_back(Errorf("BeginEdit %d", id).Text());
    return beginError;
  }
  Error PerformEdit(uint32_t id, double normalized) const override {
    calls.push_back(Errorf("PerformEdit %d %g", id, normalized).Text());
    return {};
  }
  Error EndEdit(uint32_t id) const override {
    calls.push_back(Errorf("EndEdit %d", id).Text());
    return {};
  }
};

}  // namespace corvan::testing
