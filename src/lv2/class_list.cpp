// The framework's registration functions for an LV2 binary: RegisterClasses, the vendor record
// and the product registration, with the same checks and messages the VST3 factory gives.
#include "lv2/class_list.h"

#include <unistd.h>

#include <atomic>
#include <mutex>

#include "errors/format.h"
#include "framework/plugin/registration.h"

namespace corvan::lv2 {
namespace {

// Constant-initialized, so registration from another library start-up routine works whatever
// order the loader runs them in.
std::atomic<const RegisteredClassList*> publishedList{nullptr};

struct Publications {
  // registryMu: serializes publications; taken only by registration.
  std::mutex registryMu;
  // Replaced lists are kept, never freed: a reader may still walk one.
  std::vector<std::unique_ptr<const RegisteredClassList>> replaced;
};

Publications& publications() {
  static Publications* instance = new Publications();  // never destroyed, see above
  return *instance;
}

struct VendorRecord {
  // factoryInfoMu: guards info; taken by SetFactoryInfo and CurrentFactoryInfo.
  std::mutex factoryInfoMu;
  plugin::FactoryInfo info{"Corvan", "https://corvan.dev", "support@corvan.dev"};
};

VendorRecord& vendorRecord() {
  static VendorRecord* record = new VendorRecord();  // never destroyed: used until exit
  return *record;
}

}  // namespace

const RegisteredClassList* registeredClasses() noexcept {
  return publishedList.load(std::memory_order_acquire);  // pairs with the release exchange
}

void releaseClassList() noexcept {
  delete publishedList.exchange(nullptr, std::memory_order_acq_rel);
  delete &publications();
  delete &vendorRecord();
}

void writeDiagnostic(const std::string& text) noexcept {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written <= 0) return;
    data += written;
    left -= static_cast<size_t>(written);
  }
}

}  // namespace corvan::lv2

namespace corvan::plugin {

Error Info::ValidateUID() const {
  static const Error emptyID = Error::New("plugin ID cannot be empty");
  if (ID.empty()) return emptyID;
  return Error();
}

Error RegisterClasses(const std::vector<std::shared_ptr<Plugin>>& plugins) {
  if (plugins.empty()) return Errorf("register classes: at least one plugin is required");
  auto list = std::make_unique<lv2::RegisteredClassList>();
  for (size_t i = 0; i < plugins.size(); ++i) {
    const auto& entry = plugins[i];
    if (!entry) return Errorf("register class %d: plugin is nil", i);
    Info info = entry->GetInfo();
    if (Error err = info.ValidateUID()) return Errorf("register class %d: %w", i, err);
    // The plug-in URI is derived from the identifier, so equal identifiers would collide.
    for (const auto& earlier : *list) {
      if (earlier.info.ID == info.ID) {
        return Errorf("register class %d: duplicate class ID for %q", i, info.ID);
      }
    }
    list->push_back(lv2::registeredClass{entry, std::move(info)});
  }
  auto& state = lv2::publications();
  std::lock_guard lock(state.registryMu);
  // release: the list is complete before any reader can see it.
  const lv2::RegisteredClassList* previous =
      lv2::publishedList.exchange(list.release(), std::memory_order_acq_rel);
  if (previous != nullptr) state.replaced.emplace_back(previous);
  return Error();
}

void SetFactoryInfo(const FactoryInfo& info) {
  auto& record = lv2::vendorRecord();
  std::lock_guard lock(record.factoryInfoMu);
  record.info = info;
}

FactoryInfo CurrentFactoryInfo() {
  auto& record = lv2::vendorRecord();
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

// A failing registration must not take the host down: the library offers no plug-ins and the
// reason is written once to standard error.
Error Product::MustRegister() const {
  Error err = Register();
  if (err) lv2::writeDiagnostic(Sprintf("corvan: %v\n", err));
  return err;
}

}  // namespace corvan::plugin
