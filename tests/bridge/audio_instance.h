// One class registered and one instance of it created through the factory handler, as the
// factory does for a host.
#pragma once

#include <memory>

#include "bridge/class_id.h"
#include "bridge/handlers.h"
#include "framework/plugin/registration.h"
#include "tables/component.h"

namespace corvan::bridge {

// Replaces the registered classes with `plugin` and creates an instance: its IComponent
// interface holding one reference, or null.
inline vst3::IComponent* createInstanceOf(const std::shared_ptr<plugin::Plugin>& plugin) {
  if (plugin::RegisterClasses({plugin})) return nullptr;
  Digest cid = generateDeterministicUID(plugin->GetInfo().ID);
  return static_cast<vst3::IComponent*>(
      BridgeCreateInstance(reinterpret_cast<const char*>(cid.data())));
}

inline ComponentID componentIDOf(vst3::IComponent* object) {
  return reinterpret_cast<tables::Component*>(object)->componentID;
}

}  // namespace corvan::bridge
