// What a layout says about its controls: the fields every control shares (Common), the
// abstract description (Control) and the kinds this toolkit builds: Dial, Choice, Button and
// NumberField, plus the Source controls find their parameters in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "framework/param/parameter.h"
#include "framework/param/registry.h"

namespace corvan::panelkit {

struct Common {
  uint32_t ID = 0;                                 // the parameter the control edits
  std::string Label;                               // caption; empty shows the parameter's Name
  std::function<bool()> Enabled;                   // disabled while it answers false
  std::function<double(double normalized)> Value;  // maps the parameter's value to the shown one
  std::function<std::string(double normalized)> Format;  // replaces the standard value text
  // Replaces the standard parser: (plain value, ok).
  std::function<std::pair<double, bool>(std::string_view text)> Parse;
  std::function<void(double normalized)> Edit;  // when set, changes go here, not to the host
  std::shared_ptr<param::Parameter> Local;      // kept by the editor, never sent to the host
  double Step = 0;                              // plain-value step to snap to; 0 for none
};

// Where controls find their parameters. Lookups return borrowed records that outlive the panel.
class Source {
 public:
  virtual ~Source() = default;
  virtual param::Parameter* Get(uint32_t id) const = 0;
};

// The parameter registry as a source.
class RegistrySource final : public Source {
 public:
  explicit RegistrySource(std::shared_ptr<const param::Registry> registry)
      : registry_(std::move(registry)) {}
  param::Parameter* Get(uint32_t id) const override {
    return registry_ ? registry_->Get(id) : nullptr;
  }

 private:
  std::shared_ptr<const param::Registry> registry_;
};

struct base;
class widget;

// A control as a layout describes it; the panel builds each one once.
class Control {
 public:
  virtual ~Control() = default;
  virtual const panelkit::Common& common() const = 0;
  virtual Result<std::unique_ptr<widget>> build(base built) const = 0;
  // Whether the control edits the parameter named by ID; one that does not has a parameter only
  // when Local gives it one.
  virtual bool editsParameter() const { return true; }
};

inline constexpr double dialRadius = 24;
inline constexpr double boxHeight = 24;

// A rotary knob with its value text under it.
class Dial final : public Control {
 public:
  panelkit::Common Common;
  double X = 0;  // centre
  double Y = 0;
  double Radius = 0;  // 0: dialRadius
  double ValueY = 0;  // middle of the value text; 0: Y + radius + 14
  // Given together: value -> position 0..1 along the sweep, and back. Both default to identity.
  std::function<double(double)> Place;
  std::function<double(double)> At;
  std::string Low;  // written at the two ends of the sweep
  std::string High;

  const panelkit::Common& common() const override { return Common; }
  Result<std::unique_ptr<widget>> build(base built) const override;
};

// A labelled box that shows the selected entry and opens a drop-down list.
class Choice final : public Control {
 public:
  panelkit::Common Common;
  double X = 0;
  double Y = 0;
  double W = 0;
  double LabelX = 0;                 // the caption is drawn only when this is above 0
  std::vector<std::string> Choices;  // entry names
  std::vector<double> Values;        // plain values of the entries

  const panelkit::Common& common() const override { return Common; }
  Result<std::unique_ptr<widget>> build(base built) const override;
};

// A push button: it shows its Label and calls Pushed; it has a parameter only through Local.
class Button final : public Control {
 public:
  panelkit::Common Common;
  double X = 0;
  double Y = 0;
  double W = 0;
  std::function<void()> Pushed;

  const panelkit::Common& common() const override { return Common; }
  Result<std::unique_ptr<widget>> build(base built) const override;
  bool editsParameter() const override { return false; }
};

// A value between minus and plus buttons, with a typed-value field in the middle.
class NumberField final : public Control {
 public:
  panelkit::Common Common;
  double X = 0;
  double Y = 0;
  double W = 0;
  double LabelX = 0;
  // 0: minus at the left, plus at the right. Above 0: both stacked in a column this wide at
  // the right end, plus in its upper half.
  double Stacked = 0;

  const panelkit::Common& common() const override { return Common; }
  Result<std::unique_ptr<widget>> build(base built) const override;
};

}  // namespace corvan::panelkit
