// RegisterClasses, the factory's vendor record, the product registration and the four
// factory handlers.
#include "bridge/class_registry.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "bridge/component_impl.h"
#include "bridge/guard.h"
#include "bridge/handlers.h"
#include "bridge/instance_registry.h"
#include "bridge/strings.h"
#include "errors/format.h"
#include "framework/plugin/registration.h"
#include "tables/host_api.h"

namespace corvan::bridge {
namespace {

// Constant-initialized, so registration from another library start-up routine works
// whatever order the loader runs them in.
std::atomic<const FactoryClassList*> factoryClasses{nullptr};

struct Publications {
  // registryMu: serializes RegisterClasses publications; taken only by registration.
  std::mutex registryMu;
  // Replaced lists are kept, never freed: a reader may still walk one, and registration
  // happens once per process (tests register a few more times).
  std::vector<std::unique_ptr<const FactoryClassList>> replaced;
};

Publications& publications() {
  static Publications* instance = new Publications();  // never destroyed, see above
  return *instance;
}

struct VendorRecord {
  // factoryInfoMu: guards info; taken by SetFactoryInfo and the factory-info handler.
  std::mutex factoryInfoMu;
  plugin::FactoryInfo info{"Corvan", "https://corvan.dev", "support@corvan.dev"};
};

VendorRecord& globalFactoryInfo() {
  static VendorRecord* record = new VendorRecord();  // never destroyed: used until exit
  return *record;
}

}  // namespace

const FactoryClassList* publishedClasses() noexcept {
  return factoryClasses.load(std::memory_order_acquire);  // pairs with the release store
}

void releaseClassRegistry() noexcept {
  delete factoryClasses.exchange(nullptr, std::memory_order_acq_rel);
  delete &publications();
  delete &globalFactoryInfo();
}

}  // namespace corvan::bridge

namespace corvan::plugin {

Error RegisterClasses(const std::vector<std::shared_ptr<Plugin>>& plugins) {
  if (plugins.empty()) return Errorf("register classes: at least one plugin is required");
  auto list = std::make_unique<bridge::FactoryClassList>();
  for (size_t i = 0; i < plugins.size(); ++i) {
    const auto& entry = plugins[i];
    if (!entry) return Errorf("register class %d: plugin is nil", i);
    Info info = entry->GetInfo();
    if (Error err = info.ValidateUID()) return Errorf("register class %d: %w", i, err);
    bridge::Digest cid = bridge::generateDeterministicUID(info.ID);
    for (const auto& earlier : *list) {
      if (earlier.cid == cid) {
        return Errorf("register class %d: duplicate class ID for %q", i, info.ID);
      }
    }
    list->push_back(bridge::factoryClass{entry, cid, info.Name});
  }
  auto& state = bridge::publications();
  std::lock_guard lock(state.registryMu);
  // release: the list is complete before any reader can see it.
  const bridge::FactoryClassList* previous =
      bridge::factoryClasses.exchange(list.release(), std::memory_order_acq_rel);
  if (previous != nullptr) state.replaced.emplace_back(previous);
  return Error();
}

void SetFactoryInfo(const FactoryInfo& info) {
  auto& record = bridge::globalFactoryInfo();
  std::lock_guard lock(record.factoryInfoMu);
  record.info = info;
}

FactoryInfo CurrentFactoryInfo() {
  auto& record = bridge::globalFactoryInfo();
  std::lock_guard lock(record.factoryInfoMu);
  return record.info;
}

Error Product::Register() const {
  if (Classes.empty()) return Error();
  if (!Factory.Vendor.empty() || !Factory.URL.empty() || !Factory.Email.empty()) {
    SetFactoryInfo(Factory);
  }
  if (Error err = RegisterClasses(Classes)) return Errorf("%s: %w", Name, err);
  return Error();
}

// A failing registration must not take the host process down with it: the library stays
// loaded and offers no classes, and the reason is written once to standard error.
Error Product::MustRegister() const {
  Error err = Register();
  if (err) bridge::writeDiagnostic(Sprintf("corvan: %v\n", err));
  return err;
}

}  // namespace corvan::plugin

using corvan::bridge::publishedClasses;
using corvan::bridge::putUTF8;
using corvan::bridge::recoverPanic;
using corvan::bridge::recoverPanicResult;
namespace vst3 = corvan::vst3;

void BridgeGetFactoryInfo(char* vendor, char* url, char* email, int32_t* flags) noexcept {
  recoverPanic("BridgeGetFactoryInfo", [&] {
    corvan::plugin::FactoryInfo info = corvan::plugin::CurrentFactoryInfo();
    putUTF8(vendor, vst3::PFactoryInfo::kNameSize, info.Vendor);
    putUTF8(url, vst3::PFactoryInfo::kURLSize, info.URL);
    putUTF8(email, vst3::PFactoryInfo::kEmailSize, info.Email);
    if (flags == nullptr) corvan::bridge::failNullArgument("flags");
    *flags = vst3::PFactoryInfo::kUnicode;
  });
}

int32_t BridgeCountClasses() noexcept {
  return recoverPanic<int32_t>("BridgeCountClasses", 0, [] {
    const auto* list = publishedClasses();
    return list ? static_cast<int32_t>(list->size()) : 0;
  });
}

vst3::tresult BridgeGetClassInfo(int32_t index, char* cid, int32_t* cardinality, char* category,
                                 char* name) noexcept {
  return recoverPanicResult("BridgeGetClassInfo", [&] {
    const auto* list = publishedClasses();
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size()) {
      return vst3::kResultFalse;
    }
    if (cid == nullptr) corvan::bridge::failNullArgument("cid");
    if (cardinality == nullptr) corvan::bridge::failNullArgument("cardinality");
    const auto& entry = (*list)[static_cast<size_t>(index)];
    std::memcpy(cid, entry.cid.data(), entry.cid.size());
    *cardinality = vst3::PClassInfo::kManyInstances;
    if (category != nullptr)
      putUTF8(category, vst3::PClassInfo::kCategorySize, vst3::kVstAudioEffectClass);
    if (name != nullptr) putUTF8(name, vst3::PClassInfo::kNameSize, entry.name);
    return vst3::kResultOk;
  });
}

void* BridgeCreateInstance(const char* cid) noexcept {
  return recoverPanic<void*>("BridgeCreateInstance", nullptr, [&]() -> void* {
    const auto* list = publishedClasses();
    if (cid == nullptr || list == nullptr) return nullptr;
    corvan::bridge::Digest wanted;
    std::memcpy(wanted.data(), cid, wanted.size());
    const corvan::bridge::factoryClass* match = nullptr;
    for (const auto& entry : *list) {
      if (entry.cid == wanted) {
        match = &entry;
        break;
      }
    }
    if (match == nullptr) return nullptr;
    std::unique_ptr<corvan::plugin::Processor> processor = match->plugin->CreateProcessor();
    if (!processor) return nullptr;
    auto component = std::make_unique<corvan::bridge::componentImpl>(std::move(processor));
    if (corvan::Error err = component->controller().attachFactoryPrograms()) {
      corvan::bridge::writeDiagnostic(corvan::Sprintf("corvan: %v\n", err));
      return nullptr;  // dropped before it was ever registered
    }
    auto wrapper = std::make_shared<corvan::bridge::componentWrapper>();
    if (auto* latency =
            dynamic_cast<corvan::plugin::LatencyChangeProcessor*>(&component->processor())) {
      // Weak: the notifier lives in the processor, which the wrapper owns.
      std::weak_ptr<corvan::bridge::componentWrapper> weak = wrapper;
      latency->SetLatencyChangeNotifier([weak] {
        if (auto held = weak.lock()) held->notifyLatencyChanged();
      });
    }
    component->linkWrapper(wrapper.get());
    wrapper->component = std::move(component);
    corvan::bridge::ComponentID id = corvan::bridge::registerComponent(wrapper);
    void* object = createComponent(id);
    if (object == nullptr) {
      corvan::bridge::unregisterComponent(id);
      return nullptr;
    }
    wrapper->handle = object;
    return object;
  });
}
