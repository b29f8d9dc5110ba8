// What every fuzz target shares: the product registered once, one reverb instance made through
// the factory as a host makes it, and a check that stops the run on a broken invariant.
#pragma once

#include <cstdint>
#include <vector>

#include "vst3/audio_processor.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/plugin_base.h"

namespace corvan::fuzz {

// Registers the product's classes on first use and returns a counted factory reference that
// lives for the whole run.
vst3::IPluginFactory* factory();

// One instance of the first class, initialized; released by the destructor.
class Instance {
 public:
  Instance();
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // The component state as getState writes it; stops the run when getState fails.
  std::vector<uint8_t> state();

  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;
};

// Prints `what` and aborts, so that libFuzzer records the input as a finding.
[[noreturn]] void fail(const char* what);
inline void require(bool holds, const char* what) {
  if (!holds) fail(what);
}

}  // namespace corvan::fuzz
