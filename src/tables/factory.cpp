// The module entry points and the plug-in factory: a reference-counted IPluginFactory that
// keeps no class data and forwards every query to the factory handlers.
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "bridge/handlers.h"
#include "tables/host_api.h"
#include "vst3/component.h"
#include "vst3/plugin_base.h"

namespace vst3 = corvan::vst3;

namespace {

struct PluginFactory {
  const vst3::IPluginFactoryVtbl* vtbl;
  std::atomic<int32_t> refCount;
};

// factoryMu: guards globalFactory; taken by corvanGetPluginFactory and by the release that
// brings a factory's count to 0, so the pointer is never read while its object is freed.
std::mutex factoryMu;
// The one live factory, or null. Cleared by the release that frees it.
PluginFactory* globalFactory = nullptr;

PluginFactory* factoryOf(void* self) { return static_cast<PluginFactory*>(self); }

}  // namespace

CORVAN_EXPORT vst3::tresult factory_queryInterface(void* self, const char* iid,
                                                   void** object) noexcept {
  // A host's null out-pointer or null iid is refused, never written through or read.
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  if (iid == nullptr) return vst3::kInvalidArgument;
  if (vst3::kFUnknownIid.Matches(iid) || vst3::kIPluginFactoryIid.Matches(iid)) {
    factoryOf(self)->refCount.fetch_add(1, std::memory_order_relaxed);
    *object = self;
    return vst3::kResultOk;
  }
  return vst3::kNoInterface;
}

CORVAN_EXPORT uint32_t factory_addRef(void* self) noexcept {
  // relaxed: taking a reference needs no ordering, only atomicity.
  return static_cast<uint32_t>(factoryOf(self)->refCount.fetch_add(1, std::memory_order_relaxed) +
                               1);
}

CORVAN_EXPORT uint32_t factory_release(void* self) noexcept {
  PluginFactory* factory = factoryOf(self);
  // acq_rel: the thread that frees the object must see every other thread's last use.
  int32_t count = factory->refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0) {
    {
      std::lock_guard lock(factoryMu);
      if (globalFactory == factory) globalFactory = nullptr;
    }
    delete factory;
  }
  return static_cast<uint32_t>(count);
}

CORVAN_EXPORT vst3::tresult factory_getFactoryInfo(void*, vst3::PFactoryInfo* info) noexcept {
  if (info == nullptr) return vst3::kInvalidArgument;
  BridgeGetFactoryInfo(info->vendor, info->url, info->email, &info->flags);
  return vst3::kResultOk;
}

CORVAN_EXPORT int32_t factory_countClasses(void*) noexcept { return BridgeCountClasses(); }

CORVAN_EXPORT vst3::tresult factory_getClassInfo(void*, int32_t index,
                                                 vst3::PClassInfo* info) noexcept {
  if (info == nullptr) return vst3::kInvalidArgument;
  std::memset(info, 0, sizeof(*info));
  return BridgeGetClassInfo(index, info->cid, &info->cardinality, info->category, info->name);
}

CORVAN_EXPORT vst3::tresult factory_createInstance(void*, const char* cid, const char* iid,
                                                   void** object) noexcept {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  if (cid == nullptr || iid == nullptr) return vst3::kInvalidArgument;
  auto* instance = static_cast<vst3::IComponent*>(BridgeCreateInstance(cid));
  if (instance == nullptr) return vst3::kNoInterface;
  vst3::tresult result = instance->vtbl->base.unknown.queryInterface(instance, iid, object);
  // Drops the creation reference: on failure this was the last one and the instance goes.
  instance->vtbl->base.unknown.release(instance);
  if (result != vst3::kResultOk) {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  return vst3::kResultOk;
}

namespace {

constexpr vst3::IPluginFactoryVtbl factoryVtbl = {
    {factory_queryInterface, factory_addRef, factory_release},
    factory_getFactoryInfo,
    factory_countClasses,
    factory_getClassInfo,
    factory_createInstance,
};

}  // namespace

// The loader runs the product's registration before dlopen returns, and holds its lock
// against a concurrent dlopen of the same library, so no entry point below can run before
// registration has finished.

CORVAN_EXPORT void* corvanGetPluginFactory() noexcept {
  std::lock_guard lock(factoryMu);
  if (globalFactory != nullptr) {
    // A factory whose last release is under way (count 0, waiting for factoryMu) must not be
    // handed out again; a fresh one replaces it.
    int32_t count = globalFactory->refCount.load(std::memory_order_relaxed);
    while (count > 0) {
      if (globalFactory->refCount.compare_exchange_weak(count, count + 1,
                                                        std::memory_order_relaxed)) {
        return globalFactory;
      }
    }
  }
  auto* factory = new (std::nothrow) PluginFactory{&factoryVtbl, {1}};
  if (factory == nullptr) return nullptr;
  globalFactory = factory;
  return factory;
}

CORVAN_EXPORT int32_t corvanModuleEntry() noexcept { return 1; }
CORVAN_EXPORT int32_t corvanModuleExit() noexcept { return 1; }

CORVAN_EXPORT void* GetPluginFactory() noexcept { return corvanGetPluginFactory(); }
CORVAN_EXPORT bool ModuleEntry(void*) noexcept { return corvanModuleEntry() != 0; }
CORVAN_EXPORT bool ModuleExit() noexcept { return corvanModuleExit() != 0; }
