// tovraReverb: one registered class of the product, the normal one or the "(Retained)"
// variant, which differs only in its identifier and name.
#pragma once

#include <memory>
#include <vector>

#include "framework/plugin/plugin.h"
#include "framework/plugin/registration.h"

namespace tovra::product {

class tovraReverb final : public corvan::plugin::Plugin {
 public:
  explicit tovraReverb(bool retained) : retained_(retained) {}
  std::unique_ptr<corvan::plugin::Processor> CreateProcessor() override;
  corvan::plugin::Info GetInfo() override;

 private:
  bool retained_;
};

// The class record of the normal or the retained class.
corvan::plugin::Info classInfo(bool retained);

// The product record: name, vendor record (empty e-mail) and the classes normal, retained.
corvan::plugin::Product product();

}  // namespace tovra::product
