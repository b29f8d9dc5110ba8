// The format-neutral half of registration: identifier validation and the vendor record.
// RegisterClasses itself belongs to the format adapter linked into the binary (see
// class_publication.h).
#include "framework/plugin/registration.h"

#include <mutex>

#include "framework/plugin/class_publication.h"

namespace corvan::plugin {
namespace {

struct VendorRecord {
  // factoryInfoMu: guards info; taken by SetFactoryInfo and CurrentFactoryInfo.
  std::mutex factoryInfoMu;
  FactoryInfo info{"Corvan", "https://corvan.dev", "support@corvan.dev"};
};

VendorRecord& vendorRecord() {
  static VendorRecord* record = new VendorRecord();  // never destroyed: used until unload
  return *record;
}

}  // namespace

Error Info::ValidateUID() const {
  static const Error emptyID = Error::New("plugin ID cannot be empty");
  if (ID.empty()) return emptyID;
  return Error();
}

void SetFactoryInfo(const FactoryInfo& info) {
  auto& record = vendorRecord();
  std::lock_guard lock(record.factoryInfoMu);
  record.info = info;
}

FactoryInfo CurrentFactoryInfo() {
  auto& record = vendorRecord();
  std::lock_guard lock(record.factoryInfoMu);
  return record.info;
}

void releaseFactoryInfo() noexcept { delete &vendorRecord(); }

}  // namespace corvan::plugin
