// One LV2 UI: the product's editor, made from a processor of the UI's own (never the host's
// plug-in instance), living in the host's parent window, driven by the host's idle calls and
// editing the plug-in through its control ports. [UI thread] only.
#pragma once

#include <lv2/ui/ui.h>

#include <cstdint>
#include <memory>

#include "errors/error.h"
#include "framework/editor/editor.h"
#include "framework/plugin/plugin.h"
#include "lv2/ui/host_features.h"
#include "lv2/ui/idle_timers.h"
#include "lv2/ui/port_parameters.h"

namespace corvan::lv2::ui {

extern const Error ErrNoEditor;  // "the plug-in offers no editor"

class uiInstance {
 public:
  // The editor of `plugin`'s class attached into the host's parent. The errors say which step
  // failed; nothing is left open after one.
  static Result<std::unique_ptr<uiInstance>> Create(plugin::Plugin& plugin, portWriter writer,
                                                    const hostFeatures& host);
  ~uiInstance();
  uiInstance(const uiInstance&) = delete;
  uiInstance& operator=(const uiInstance&) = delete;

  // The editor's own X window inside the parent; 0 while hidden.
  uintptr_t Widget() const;
  // A host port event: format 0 carries the control port's plain value.
  void PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);
  // One idle call: the editor's timers that are due fire. 1 once the editor's window is gone
  // while shown (the host destroyed the parent), else 0.
  int Idle();
  // Opens the editor again after Hide; 0 on success.
  int Show();
  // Closes the editor's window, keeping the values; 0.
  int Hide();
  // The host has resized our window's area; 0 on success.
  int HostResize(int width, int height);

 private:
  uiInstance(std::unique_ptr<plugin::Processor> processor, std::shared_ptr<portParameters> ports,
             const hostFeatures& host);
  Error attach();
  Error requestResize(plugin::EditorSize size);

  // Declared first, so that the editor, which reads its parameters, goes before it.
  std::unique_ptr<plugin::Processor> processor_;
  std::shared_ptr<portParameters> ports_;
  hostFeatures host_;
  idleTimers timers_;
  std::unique_ptr<plugin::EditorView> view_;
  bool shown_ = false;
  // What the editor's context reaches; reset at destruction so a copy kept anywhere reaches
  // nothing afterwards.
  std::shared_ptr<uiInstance*> self_;
};

}  // namespace corvan::lv2::ui
