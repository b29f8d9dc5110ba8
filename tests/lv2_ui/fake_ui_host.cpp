// The fake UI host: loading the UI binary, its parent window and the features it hands over.
#include "lv2_ui/fake_ui_host.h"

#include <dlfcn.h>
#include <lv2/atom/atom.h>

#include <cstring>

namespace corvan::lv2::testing {
namespace {

using DescriptorFunction = const LV2UI_Descriptor* (*)(uint32_t);

// Loaded once and never unloaded, as hosts keep a UI binary for the life of the process.
DescriptorFunction& descriptorFunction() {
  // One pointer shared by all hosts in the process, null until Load has found the entry point. A
  // failed Load leaves it null, so the next call tries again.
  static DescriptorFunction function = nullptr;
  return function;
}

}  // namespace

bool FakeUIHost::Load(std::string* message) {
  if (descriptorFunction() != nullptr) return true;
  // RTLD_NOW resolves the binary's undefined functions here, so a missing one fails the load with
  // a message instead of ending the process at a later call. RTLD_LOCAL keeps its symbols from
  // serving libraries loaded afterwards.
  void* library = dlopen(TOVRA_LV2_BUNDLE_PATH "/TovraReverb_ui.so", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    *message = dlerror();
    return false;
  }
  descriptorFunction() = reinterpret_cast<DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
  if (descriptorFunction() == nullptr) *message = "no lv2ui_descriptor";
  return descriptorFunction() != nullptr;
}

const LV2UI_Descriptor* FakeUIHost::Descriptor(uint32_t index) {
  return descriptorFunction() != nullptr ? descriptorFunction()(index) : nullptr;
}

bool FakeUIHost::Instantiate(uint32_t index, const std::string& pluginURI,
                             const UIOptions& options) {
  // The previous instance must go first: cleanup needs the descriptor that created it, and the
  // next line overwrites that.
  Cleanup();
  descriptor_ = Descriptor(index);
  if (descriptor_ == nullptr) return false;
  // The option below stores the address of the scale, not its value, so it is kept in a member
  // that outlives this call.
  scale_ = options.scale;
  options_.clear();
  if (options.scale > 0) {
    // The key and type go through the same map the UI receives, so both sides get equal numbers
    // for equal URIs.
    options_.push_back({LV2_OPTIONS_INSTANCE, 0, map(this, LV2_UI__scaleFactor), sizeof(float),
                        map(this, LV2_ATOM__Float), &scale_});
  }
  // An entry with key 0 and a null value ends the options array.
  options_.push_back({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});

  // These feature structs last only for this call, but the map, resize and touch data they point
  // to are members, so the UI can go on using them while the host object lives.
  const LV2_Feature parent{LV2_UI__parent, reinterpret_cast<void*>(options.parent)};
  const LV2_Feature mapFeature{LV2_URID__map, &map_};
  const LV2_Feature resizeFeature{LV2_UI__resize, &resize_};
  const LV2_Feature touchFeature{LV2_UI__touch, &touch_};
  const LV2_Feature optionsFeature{LV2_OPTIONS__options, options_.data()};
  std::vector<const LV2_Feature*> features{&mapFeature, &resizeFeature, &optionsFeature};
  if (options.parent != 0) features.push_back(&parent);
  if (options.touch) features.push_back(&touchFeature);
  features.push_back(nullptr);

  // Cleared so that after a refusal widget() reads 0 and not the window of an earlier instance.
  widget_ = nullptr;
  handle_ = descriptor_->instantiate(descriptor_, pluginURI.c_str(), TOVRA_LV2_BUNDLE_PATH "/",
                                     &FakeUIHost::write, this, &widget_, features.data());
  return handle_ != nullptr;
}

void FakeUIHost::Cleanup() {
  // Clearing the handle afterwards makes a second call harmless, as when a test cleans up and the
  // destructor follows. The descriptor stays set, so Extension still answers.
  if (handle_ != nullptr) descriptor_->cleanup(handle_);
  handle_ = nullptr;
}

int FakeUIHost::Idle() {
  const auto* idle = static_cast<const LV2UI_Idle_Interface*>(Extension(LV2_UI__idleInterface));
  // -1 means there was nothing to call, which keeps it apart from the UI's own answers: 0 to go
  // on, and non-zero once its window is gone.
  return idle != nullptr && handle_ != nullptr ? idle->idle(handle_) : -1;
}

void FakeUIHost::PortEvent(uint32_t port, float value) {
  // Protocol 0 is LV2's plain float control value. Call this only after a successful Instantiate.
  descriptor_->port_event(handle_, port, sizeof value, 0, &value);
}

const void* FakeUIHost::Extension(const char* uri) const {
  return descriptor_ != nullptr && descriptor_->extension_data != nullptr
             ? descriptor_->extension_data(uri)
             : nullptr;
}

void FakeUIHost::write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                       const void* buffer) {
  auto* host = static_cast<FakeUIHost*>(controller);
  float value = 0;
  // A write of another size or protocol is still recorded, with value 0, so a test sees that it
  // happened.
  if (size == sizeof value && protocol == 0) std::memcpy(&value, buffer, sizeof value);
  host->calls_.push_back({HostCall::Write, port, value});
}

void FakeUIHost::touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
  static_cast<FakeUIHost*>(handle)->calls_.push_back(
      {grabbed ? HostCall::TouchOn : HostCall::TouchOff, port});
}

int FakeUIHost::resize(LV2UI_Feature_Handle handle, int width, int height) {
  static_cast<FakeUIHost*>(handle)->calls_.push_back({HostCall::Resize, 0, 0, width, height});
  // Zero tells the UI the size was accepted; the request is only recorded and no window changes
  // here.
  return 0;
}

LV2_URID FakeUIHost::map(LV2_URID_Map_Handle handle, const char* uri) {
  auto* host = static_cast<FakeUIHost*>(handle);
  // A URI's number is its position plus one, because LV2 reserves 0 for "no URID". Entries are
  // never removed, so numbers stay the same across instances.
  for (size_t i = 0; i < host->uris_.size(); ++i) {
    if (host->uris_[i] == uri) return static_cast<LV2_URID>(i + 1);
  }
  host->uris_.emplace_back(uri);
  return static_cast<LV2_URID>(host->uris_.size());
}

}  // namespace corvan::lv2::testing
