// The built form of a control's Common fields and the value logic every control shares:
// snapping to steps, nudging, showing and parsing values. Values are normalized unless a
// comment says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "panelkit/controls/description.h"

namespace corvan::panelkit {

struct base {
  panelkit::Common common;
  // Local when given, else the source's record; null only for a control that needs none.
  param::Parameter* param = nullptr;
  int64_t steps = 0;  // steps of the normalized range; 0 for continuous
  int64_t stops = 0;  // the last entry index of a choice with values; 0 otherwise
  double wheel = 0;   // the wheel notches not yet used (the fraction of the sum)

  // v clamped to [0, 1], then onto the nearest step.
  double snap(double v) const;
  // v moved by n notches: a step each, or 1 % of the range when continuous.
  double moved(double v, double n) const;
  int64_t index(double v) const;
  bool enabled() const;
  // Keeps v without the host (Edit or Local); false when the value belongs to the host.
  bool keep(double v) const;
  // Whether changes are host edits (a parameter, no Local, no Edit).
  bool editsHost() const;
  // The value text with its unit.
  std::string shown(double v) const;
  // The text a text entry opens with: the number of shown(v), or all of it.
  std::string editable(double v) const;
  // A typed text read against the current value v; none when rejected.
  std::optional<double> parse(std::string_view text, double v) const;
  // The caption: Label, or the parameter's Name when empty.
  std::string label() const;
};

// Copies the control's Common, finds its parameter and derives the steps. `title` names the
// layout in messages.
Result<base> newBase(const Control& control, const Source& source, std::string_view title);

}  // namespace corvan::panelkit
