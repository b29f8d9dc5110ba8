// The editor's parameter access in an LV2 host: values live in the UI's own parameters, an edit
// goes to the host as the control port's plain value through write_function, bracketed by the
// host's touch when it offers one, and the host's port events set the values the panel shows.
// No instance access: the plug-in may run in another process. [UI thread] only.
#pragma once

#include <lv2/ui/ui.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/editor/editor.h"
#include "lv2/ui/control_ports.h"

namespace corvan::lv2::ui {

// Where edits go: the host's write function with its controller, and its touch (or null).
struct portWriter {
  LV2UI_Write_Function write = nullptr;
  LV2UI_Controller controller = nullptr;
  const LV2UI_Touch* touch = nullptr;
};

class portParameters final : public plugin::EditorParameterAccess {
 public:
  portParameters(std::vector<controlPort> ports, portWriter writer)
      : ports_(std::move(ports)), writer_(writer) {}

  std::pair<double, bool> Normalized(uint32_t id) const override;
  Error BeginEdit(uint32_t id) const override;
  Error PerformEdit(uint32_t id, double normalized) const override;
  Error EndEdit(uint32_t id) const override;

  // A control port's new plain value from the host; false for a port that carries no parameter
  // or a value that is not a number. The value is clamped to the parameter's range.
  bool SetPortValue(uint32_t port, float plain) const;

 private:
  const controlPort* byID(uint32_t id) const;
  void touch(const controlPort& port, bool grabbed) const;

  std::vector<controlPort> ports_;
  portWriter writer_;
};

}  // namespace corvan::lv2::ui
