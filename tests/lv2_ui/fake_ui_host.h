// A fake LV2 UI host: it loads the built UI binary with dlopen, finds a UI through
// lv2ui_descriptor, hands it a real X11 parent window and the host features a real host gives
// (resize, touch, URID map, options with a scale factor), drives it with idle calls and port
// events, and records everything the UI sends back, in order.
#pragma once

#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corvan::lv2::testing {

// One call the UI made into the host.
struct HostCall {
  enum Kind { Write, TouchOn, TouchOff, Resize } kind;
  uint32_t port = 0;  // Write and touches
  float value = 0;    // Write: the plain value
  int width = 0;      // Resize
  int height = 0;
  friend bool operator==(const HostCall&, const HostCall&) = default;
};

struct UIOptions {
  uintptr_t parent = 0;  // 0: no ui:parent feature
  float scale = 0;       // 0: no ui:scaleFactor option
  bool touch = true;
};

class FakeUIHost {
 public:
  // Loads the binary once per process; false with the loader's message when it cannot.
  static bool Load(std::string* message);
  // The descriptor at `index`, or null.
  static const LV2UI_Descriptor* Descriptor(uint32_t index);

  FakeUIHost() = default;
  FakeUIHost(const FakeUIHost&) = delete;
  FakeUIHost& operator=(const FakeUIHost&) = delete;
  ~FakeUIHost() { Cleanup(); }

  // Instantiates the UI of descriptor `index` for `pluginURI`; false when the UI refused.
  bool Instantiate(uint32_t index, const std::string& pluginURI, const UIOptions& options);
  void Cleanup();
  // One idle call through the UI's idle interface; its answer.
  int Idle();
  void PortEvent(uint32_t port, float value);
  // The UI's extension data for `uri` on the instantiated descriptor.
  const void* Extension(const char* uri) const;

  LV2UI_Handle handle() const { return handle_; }
  uintptr_t widget() const { return reinterpret_cast<uintptr_t>(widget_); }
  const std::vector<HostCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

 private:
  static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                    const void* buffer);
  static void touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed);
  static int resize(LV2UI_Feature_Handle handle, int width, int height);
  static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri);

  const LV2UI_Descriptor* descriptor_ = nullptr;
  LV2UI_Handle handle_ = nullptr;
  LV2UI_Widget widget_ = nullptr;
  std::vector<HostCall> calls_;
  std::vector<std::string> uris_;
  float scale_ = 0;
  LV2_URID_Map map_{this, &FakeUIHost::map};
  LV2UI_Resize resize_{this, &FakeUIHost::resize};
  LV2UI_Touch touch_{this, &FakeUIHost::touch};
  std::vector<LV2_Options_Option> options_;
};

}  // namespace corvan::lv2::testing
