// The product's two registered classes and the product record they are registered under.
#include "tovra/product/tovra_reverb_class.h"

#include "tovra/product/identity.h"
#include "tovra/product/reverb_processor.h"

namespace tovra::product {

// Both classes come from one type: a flag set at construction goes through classInfo into the
// published identifier and name, and through newProcessor into the processor it creates. Each call
// of product builds a fresh record with new class objects.
std::unique_ptr<corvan::plugin::Processor> tovraReverb::CreateProcessor() {
  return newProcessor(retained_);
}

corvan::plugin::Info tovraReverb::GetInfo() { return classInfo(retained_); }

corvan::plugin::Info classInfo(bool retained) {
  corvan::plugin::Info info;
  info.ID = retained ? kRetainedClassID : kNormalClassID;
  info.Name = retained ? kRetainedClassName : kNormalClassName;
  info.Version = kVersion;
  info.Vendor = kVendor;
  info.Category = kCategory;
  return info;
}

corvan::plugin::Product product() {
  corvan::plugin::Product record;
  record.Name = kProductName;
  record.Factory = {kVendor, kVendorURL, ""};
  // False is the normal class, true the retained one.
  record.Classes = {std::make_shared<tovraReverb>(false), std::make_shared<tovraReverb>(true)};
  return record;
}

}  // namespace tovra::product
