// The descriptor table and the C callbacks behind it. Every callback is a noexcept trampoline:
// a failure beneath it writes one diagnostic line and becomes the neutral answer, so nothing
// unwinds into the host.
#include "lv2/descriptors.h"

#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "errors/format.h"
#include "framework/plugin/registration.h"
#include "lv2/host_options.h"
#include "lv2/plugin_instance.h"
#include "lv2/plugin_uri.h"

namespace corvan::lv2 {
namespace {

struct descriptorTable {
  std::vector<std::string> uris;  // kept for the descriptors' URI pointers
  std::vector<LV2_Descriptor> descriptors;
  std::vector<std::shared_ptr<plugin::Plugin>> plugins;  // same positions as descriptors
};

void reportFailure(const char* operation) noexcept {
  try {
    throw;
  } catch (const std::exception& failure) {
    writeDiagnostic(Sprintf("corvan: panic in %s: %s\n", operation, failure.what()));
  } catch (...) {
    writeDiagnostic(Sprintf("corvan: panic in %s: unknown failure\n", operation));
  }
}

pluginInstance* instanceOf(LV2_Handle handle) { return static_cast<pluginInstance*>(handle); }

const descriptorTable& table();

LV2_Handle instantiate(const LV2_Descriptor* descriptor, double sampleRate, const char*,
                       const LV2_Feature* const* features) noexcept {
  try {
    const descriptorTable& known = table();
    const auto index = static_cast<size_t>(descriptor - known.descriptors.data());
    if (descriptor == nullptr || index >= known.plugins.size()) return nullptr;
    auto [instance, err] =
        pluginInstance::Create(*known.plugins[index], sampleRate, MaxBlockLength(features));
    if (err) {
      writeDiagnostic(Sprintf("corvan: %v\n", err));
      return nullptr;
    }
    return instance.release();
  } catch (...) {
    reportFailure("instantiate");
    return nullptr;
  }
}

void connectPort(LV2_Handle handle, uint32_t port, void* location) noexcept {
  if (handle != nullptr) instanceOf(handle)->ConnectPort(port, location);
}

void activate(LV2_Handle handle) noexcept {
  try {
    if (handle == nullptr) return;
    if (Error err = instanceOf(handle)->Activate()) {
      writeDiagnostic(Sprintf("corvan: activate: %v\n", err));
    }
  } catch (...) {
    reportFailure("activate");
  }
}

void run(LV2_Handle handle, uint32_t sampleCount) noexcept {
  if (handle != nullptr) instanceOf(handle)->Run(sampleCount);
}

void deactivate(LV2_Handle handle) noexcept {
  if (handle != nullptr) instanceOf(handle)->Deactivate();
}

void cleanup(LV2_Handle handle) noexcept {
  try {
    delete instanceOf(handle);
  } catch (...) {
    reportFailure("cleanup");
  }
}

const void* extensionData(const char*) noexcept { return nullptr; }

descriptorTable buildTable() {
  descriptorTable built;
  const RegisteredClassList* classes = registeredClasses();
  if (classes == nullptr) return built;
  for (const registeredClass& entry : *classes) {
    built.uris.push_back(ClassURI(entry));
    built.plugins.push_back(entry.plugin);
  }
  // Filled after every URI is in place: the strings do not move any more.
  for (const std::string& uri : built.uris) {
    built.descriptors.push_back(LV2_Descriptor{uri.c_str(), instantiate, connectPort, activate, run,
                                               deactivate, cleanup, extensionData});
  }
  return built;
}

// Built at the first call and kept until the binary is unloaded; lv2_descriptor may be asked
// from any thread, so the first build is the function-local static's guarded one.
const descriptorTable*& tableSlot() {
  static const descriptorTable* built = new descriptorTable(buildTable());
  return built;
}

const descriptorTable& table() { return *tableSlot(); }

}  // namespace

void releaseDescriptors() noexcept {
  const descriptorTable*& slot = tableSlot();
  delete slot;
  slot = nullptr;
}

std::string ClassURI(const registeredClass& entry) {
  return PluginURI(plugin::CurrentFactoryInfo().URL, entry.info.ID);
}

const LV2_Descriptor* DescriptorAt(uint32_t index) noexcept {
  try {
    const descriptorTable& known = table();
    return index < known.descriptors.size() ? &known.descriptors[index] : nullptr;
  } catch (...) {
    reportFailure("lv2_descriptor");
    return nullptr;
  }
}

}  // namespace corvan::lv2

// The one entry point an LV2 host looks up in the binary.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return corvan::lv2::DescriptorAt(index);
}
