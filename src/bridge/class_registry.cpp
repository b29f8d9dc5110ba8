// RegisterClasses with the factory's class records, and the four factory handlers.
#include "bridge/class_registry.h"

#include <cstring>

#include "bridge/component_impl.h"
#include "bridge/guard.h"
#include "bridge/handlers.h"
#include "bridge/instance_registry.h"
#include "bridge/strings.h"
#include "errors/format.h"
#include "framework/plugin/class_publication.h"
#include "framework/plugin/registration.h"
#include "tables/host_api.h"

namespace corvan::bridge {
namespace {

// Holds the published list of factory classes and answers the host's factory calls from it.
// RegisterClasses turns plugins into records; the count, info and create handlers each fetch the
// current list and treat a null one as having no classes. Creation goes from a matching record to
// a processor, a component, a wrapper, a registered id and last the object handed to the host.
// Each handler body runs inside a recoverPanic guard.
constinit plugin::ClassPublication<factoryClass> factoryClasses;

}  // namespace

const FactoryClassList* publishedClasses() noexcept { return factoryClasses.current(); }

void releaseClassRegistry() noexcept {
  factoryClasses.release();
  plugin::releaseFactoryInfo();
}

}  // namespace corvan::bridge

namespace corvan::plugin {

// The host tells classes apart by their class ids, so two identifiers whose ids collide are
// one class to it.
Error RegisterClasses(const std::vector<std::shared_ptr<Plugin>>& plugins) {
  // The first callback stores the digest in the record, so later lookups compare bytes without
  // hashing again. The second compares ids alone: two classes may share a name.
  return bridge::factoryClasses.publishClasses(
      plugins,
      [](const std::shared_ptr<Plugin>& entry, const Info& info) {
        return bridge::factoryClass{entry, bridge::generateDeterministicUID(info.ID), info.Name};
      },
      [](const bridge::factoryClass& earlier, const bridge::factoryClass& record) {
        return earlier.cid == record.cid;
      });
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
    // failNullArgument must not return, since the next line writes through the pointer. The three
    // texts are already written by then.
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
    // With two classes, 0 and 1 pass, while -1 and 2 give kResultFalse with no output touched.
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size()) {
      return vst3::kResultFalse;
    }
    // Both required pointers are checked before the first write; category and name are optional
    // and skipped when null.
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
    // The id is 16 raw bytes, not a terminated string: the caller must supply all of them, and a
    // zero byte does not end it.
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
    // Runs before the wrapper and the registration exist, so a failure has nothing to unregister.
    // The host sees only null, hence the diagnostic.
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
        // Once the last owner is gone, lock() gives null and a late notification does nothing;
        // otherwise the wrapper is held for the whole call.
        if (auto held = weak.lock()) held->notifyLatencyChanged();
      });
    }
    // Must precede the move below, which leaves the local component pointer null.
    component->linkWrapper(wrapper.get());
    wrapper->component = std::move(component);
    // The id is needed by createComponent, so registration comes first, with the wrapper already
    // owning its component.
    corvan::bridge::ComponentID id = corvan::bridge::registerComponent(wrapper);
    void* object = createComponent(id);
    if (object == nullptr) {
      // Takes back the registration, so no id stays behind for an object the host never received.
      corvan::bridge::unregisterComponent(id);
      return nullptr;
    }
    wrapper->handle = object;
    return object;
  });
}
