// The shared instance helper of the fuzz targets.
#include "fuzz_instance.h"

#include <cstdio>
#include <cstdlib>

#include "support/streams/fake_host_stream.h"
#include "tovra/product/tovra_reverb_class.h"

extern "C" void* GetPluginFactory() noexcept;

namespace corvan::fuzz {

namespace {

// The interface calls take ids as const char*. The result points into uid itself, so uid must
// outlive the call.
const char* iid(const vst3::Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }

}  // namespace

void fail(const char* what) {
  std::fprintf(stderr, "fuzz: invariant broken: %s\n", what);
  std::abort();
}

vst3::IPluginFactory* factory() {
  // The static initializer runs once, however many instances are made. Registration comes before
  // the factory is fetched, and this reference is never released.
  static vst3::IPluginFactory* const shared = [] {
    if (tovra::product::product().Register()) fail("product registration");
    auto* made = static_cast<vst3::IPluginFactory*>(GetPluginFactory());
    require(made != nullptr, "GetPluginFactory");
    return made;
  }();
  return shared;
}

Instance::Instance() {
  vst3::IPluginFactory* plugins = factory();
  vst3::PClassInfo info{};
  // Class 0 supplies the cid that createInstance is given next.
  require(plugins->vtbl->getClassInfo(plugins, 0, &info) == vst3::kResultOk, "getClassInfo");
  void* object = nullptr;
  require(plugins->vtbl->createInstance(plugins, info.cid, iid(vst3::kIComponentIid), &object) ==
              vst3::kResultOk,
          "createInstance");
  component = static_cast<vst3::IComponent*>(object);
  void* audio = nullptr;
  void* edit = nullptr;
  // The result codes are not looked at; the null check below decides. Each pointer obtained here
  // is a reference of its own, which the destructor gives back.
  component->vtbl->base.unknown.queryInterface(component, iid(vst3::kIAudioProcessorIid), &audio);
  component->vtbl->base.unknown.queryInterface(component, iid(vst3::kIEditControllerIid), &edit);
  processor = static_cast<vst3::IAudioProcessor*>(audio);
  controller = static_cast<vst3::IEditController*>(edit);
  require(processor != nullptr && controller != nullptr, "queryInterface");
  require(component->vtbl->base.initialize(component, nullptr) == vst3::kResultOk, "initialize");
}

// Terminates first, while all three references are still held. The component goes last, and its
// release must answer 0: any other count means a reference was left behind, and the run stops.
Instance::~Instance() {
  component->vtbl->base.terminate(component);
  controller->vtbl->base.unknown.release(controller);
  processor->vtbl->unknown.release(processor);
  if (component->vtbl->base.unknown.release(component) != 0) fail("instance outlived its release");
}

std::vector<uint8_t> Instance::state() {
  // A fresh stream for each call, so two saved states can be compared byte for byte.
  fakes::FakeHostStream saved;
  require(component->vtbl->getState(component, saved.Stream()) == vst3::kResultOk, "getState");
  return saved.data;
}

}  // namespace corvan::fuzz
