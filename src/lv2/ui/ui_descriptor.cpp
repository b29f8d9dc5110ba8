// The UI binary's entry point, lv2ui_descriptor, and the descriptor's functions: one X11 UI per
// registered class. Each function recovers its instance, forwards to uiInstance, and lets no
// failure unwind into the host.
#include <lv2/ui/ui.h>

#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "errors/format.h"
#include "framework/plugin/registration.h"
#include "lv2/class_list.h"
#include "lv2/plugin_uri.h"
#include "lv2/ui/host_features.h"
#include "lv2/ui/ui_instance.h"

namespace corvan::lv2::ui {
namespace {

// A failure inside a host call: logged once, the host gets `neutral`.
template <typename Answer, typename Call>
Answer guarded(const char* where, Answer neutral, Call call) noexcept {
  // Each caller picks the neutral value its host function needs: null for instantiate and
  // lv2ui_descriptor, 1 for the functions that report a status, and a 0 that nobody reads for
  // cleanup and port_event, whose host signatures return nothing.
  try {
    return call();
  } catch (const std::exception& failure) {
    writeDiagnostic(Sprintf("corvan: lv2 ui: %s: %s\n", where, failure.what()));
  } catch (...) {
    writeDiagnostic(Sprintf("corvan: lv2 ui: %s: unknown failure\n", where));
  }
  return neutral;
}

uiInstance* instanceOf(LV2UI_Handle handle) { return static_cast<uiInstance*>(handle); }

// Declared ahead because descriptors() stores these functions' addresses while instantiate itself
// searches descriptors().
LV2UI_Handle instantiate(const LV2UI_Descriptor* descriptor, const char* pluginURI,
                         const char* bundlePath, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features);
void cleanup(LV2UI_Handle handle);
void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format,
               const void* buffer);
const void* extensionData(const char* uri);

// One UI as the host sees it. The descriptor's URI points into the uri string of the same entry,
// so an entry must not move or change once the descriptor is filled in.
struct editorDescriptor {
  std::string uri;
  std::string pluginURI;
  std::shared_ptr<plugin::Plugin> plugin;
  LV2UI_Descriptor descriptor{};
};

// Built on the first call, after the product registered while the binary loaded; never freed,
// since the host keeps the pointers until it unloads the binary.
const std::vector<editorDescriptor>& descriptors() {
  // The static initializer runs once even if several threads make the first call; later calls
  // return the same list, so the addresses given to the host stay the same.
  static const auto* made = [] {
    auto* list = new std::vector<editorDescriptor>();
    const std::string vendorURL = plugin::CurrentFactoryInfo().URL;
    const RegisteredClassList* classes = registeredClasses();
    // With no classes the list stays empty, and lv2ui_descriptor answers null from index 0 on.
    if (classes == nullptr) return list;
    for (const registeredClass& entry : *classes) {
      const std::string plugin = PluginURI(vendorURL, entry.info.ID);
      list->push_back({EditorURI(plugin), plugin, entry.plugin, {}});
    }
    // A second pass, because push_back may reallocate and move the strings: a c_str() taken in the
    // first pass could point into an entry's old storage. From here on the list no longer grows.
    for (editorDescriptor& entry : *list) {
      entry.descriptor = {entry.uri.c_str(), instantiate, cleanup, portEvent, extensionData};
    }
    return list;
  }();
  return *made;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor* descriptor, const char* pluginURI,
                         const char* /*bundlePath*/, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features) {
  // Every early return gives the host null and leaves *widget untouched. The instance is held by a
  // unique_ptr until the last step, so an exception on the way destroys it.
  return guarded("instantiate", LV2UI_Handle{nullptr}, [&]() -> LV2UI_Handle {
    const editorDescriptor* found = nullptr;
    for (const editorDescriptor& entry : descriptors()) {
      // Matched by address, not by URI: the host passes back the pointer it got from
      // lv2ui_descriptor, which points into this list.
      if (&entry.descriptor == descriptor) found = &entry;
    }
    if (found == nullptr || widget == nullptr) return nullptr;
    // A null plug-in URI skips this check; a different one is refused, since the editor would be
    // built from another class than the one the host is running.
    if (pluginURI != nullptr && found->pluginURI != pluginURI) {
      writeDiagnostic(Sprintf("corvan: lv2 ui: %s does not control %s\n", found->uri, pluginURI));
      return nullptr;
    }
    auto [host, featuresErr] = readFeatures(features);
    if (featuresErr) {
      writeDiagnostic(Sprintf("corvan: lv2 ui: %s: %v\n", found->uri, featuresErr));
      return nullptr;
    }
    // Touch is left null here; Create fills it in from the host's features.
    auto [made, err] = uiInstance::Create(*found->plugin, {write, controller, nullptr}, host);
    if (err) {
      writeDiagnostic(Sprintf("corvan: lv2 ui: %s: %v\n", found->uri, err));
      return nullptr;
    }
    *widget = reinterpret_cast<LV2UI_Widget>(made->Widget());
    // Ownership passes to the host, which gives it back through cleanup.
    return made.release();
  });
}

void cleanup(LV2UI_Handle handle) {
  guarded("cleanup", 0, [&] {
    // Deleting a null handle does nothing, so no check is needed.
    delete instanceOf(handle);
    return 0;
  });
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format,
               const void* buffer) {
  guarded("port_event", 0, [&] {
    if (handle != nullptr) instanceOf(handle)->PortEvent(port, bufferSize, format, buffer);
    return 0;
  });
}

int idle(LV2UI_Handle handle) {
  // A nonzero answer tells the host that the UI is closed, so a null handle or an exception ends
  // the idle calls instead of repeating the failure on each of them.
  return guarded("idle", 1, [&] { return handle ? instanceOf(handle)->Idle() : 1; });
}

int show(LV2UI_Handle handle) {
  return guarded("show", 1, [&] { return handle ? instanceOf(handle)->Show() : 1; });
}

int hide(LV2UI_Handle handle) {
  return guarded("hide", 1, [&] { return handle ? instanceOf(handle)->Hide() : 1; });
}

int resize(LV2UI_Feature_Handle handle, int width, int height) {
  // Nonzero means the size was not taken, which is also the answer for a null handle.
  return guarded("resize", 1,
                 [&] { return handle ? instanceOf(handle)->HostResize(width, height) : 1; });
}

const LV2UI_Idle_Interface idleInterface{idle};
const LV2UI_Show_Interface showInterface{show, hide};
// The host calls it with our UI handle as the feature handle.
const LV2UI_Resize resizeInterface{nullptr, resize};

// The returned interfaces are constants of the binary, shared by all instances; the instance comes
// in through the handle of each call. Null tells the host that an extension is not supported.
const void* extensionData(const char* uri) {
  if (uri == nullptr) return nullptr;
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
  if (std::strcmp(uri, LV2_UI__showInterface) == 0) return &showInterface;
  if (std::strcmp(uri, LV2_UI__resize) == 0) return &resizeInterface;
  return nullptr;
}

}  // namespace
}  // namespace corvan::lv2::ui

// Hosts count up from 0 until they get null: with two registered classes, indices 0 and 1 give
// descriptors and 2 ends the search.
LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return corvan::lv2::ui::guarded("lv2ui_descriptor", static_cast<const LV2UI_Descriptor*>(nullptr),
                                  [&]() -> const LV2UI_Descriptor* {
                                    const auto& list = corvan::lv2::ui::descriptors();
                                    return index < list.size() ? &list[index].descriptor : nullptr;
                                  });
}
