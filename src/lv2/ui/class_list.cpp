// RegisterClasses, the vendor record and the product registration for the UI binary.
#include "lv2/ui/class_list.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "errors/format.h"
#include "framework/plugin/registration.h"

namespace corvan::lv2::ui {
namespace {

// Constant-initialized, so that the product's start-up may register before or after this
// file's other statics are made.
std::atomic<const RegisteredClassList*> published{nullptr};

struct Registrations {
  // registrationMu: serializes publications; taken only by RegisterClasses and SetFactoryInfo.
  std::mutex registrationMu;
  // Replaced lists are kept: a reader may still walk one.
  std::vector<std::unique_ptr<const RegisteredClassList>> replaced;
  plugin::FactoryInfo vendor;
};

Registrations& registrations() {
  static auto* instance = new Registrations();  // never destroyed: used until exit
  return *instance;
}

}  // namespace

const RegisteredClassList& registeredClasses() noexcept {
  static const RegisteredClassList none;
  const RegisteredClassList* list = published.load(std::memory_order_acquire);  // pairs below
  return list != nullptr ? *list : none;
}

}  // namespace corvan::lv2::ui

namespace corvan::plugin {

Error RegisterClasses(const std::vector<std::shared_ptr<Plugin>>& plugins) {
  if (plugins.empty()) return Errorf("register classes: at least one plugin is required");
  auto list = std::make_unique<lv2::ui::RegisteredClassList>();
  for (size_t i = 0; i < plugins.size(); ++i) {
    if (!plugins[i]) return Errorf("register class %d: plugin is nil", i);
    Info info = plugins[i]->GetInfo();
    if (Error err = info.ValidateUID()) return Errorf("register class %d: %w", i, err);
    for (const auto& earlier : *list) {
      if (earlier.info.UID() == info.UID()) {
        return Errorf("register class %d: duplicate class ID for %q", i, info.ID);
      }
    }
    list->push_back({plugins[i], std::move(info)});
  }
  auto& state = lv2::ui::registrations();
  std::lock_guard lock(state.registrationMu);
  // release: the list is complete before any reader sees it.
  const auto* previous = lv2::ui::published.exchange(list.release(), std::memory_order_acq_rel);
  if (previous != nullptr) state.replaced.emplace_back(previous);
  return {};
}

void SetFactoryInfo(const FactoryInfo& info) {
  auto& state = lv2::ui::registrations();
  std::lock_guard lock(state.registrationMu);
  state.vendor = info;
}

FactoryInfo CurrentFactoryInfo() {
  auto& state = lv2::ui::registrations();
  std::lock_guard lock(state.registrationMu);
  return state.vendor;
}

Error Product::Register() const {
  if (Classes.empty()) return {};
  if (!Factory.Vendor.empty() || !Factory.URL.empty() || !Factory.Email.empty()) {
    SetFactoryInfo(Factory);
  }
  if (Error err = RegisterClasses(Classes)) return Errorf("%s: %w", Name, err);
  return {};
}

Error Product::MustRegister() const {
  Error err = Register();
  if (err) std::fprintf(stderr, "corvan: %s\n", err.Text().c_str());
  return err;
}

}  // namespace corvan::plugin
