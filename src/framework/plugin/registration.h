// How a product registers its classes and vendor record with the factory. Registration
// happens once, while the library loads; the format adapter linked into the binary implements
// RegisterClasses (with plugin::ClassPublication) and answers the host's queries from what was
// registered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "errors/error.h"
#include "errors/format.h"
#include "framework/plugin/diagnostic.h"
#include "framework/plugin/plugin.h"

namespace corvan::plugin {

// Registers the classes in host order. Errors: "register classes: at least one plugin is
// required", "register class %d: plugin is nil", "register class %d: %w" (an invalid ID),
// "register class %d: duplicate class ID for %q". On error the earlier list stays in force;
// on success the whole list is replaced with one atomic publication.
Error RegisterClasses(const std::vector<std::shared_ptr<Plugin>>& plugins);

// Replaces the vendor record the factory reports, all three fields.
void SetFactoryInfo(const FactoryInfo& info);

// The vendor record the factory reports now.
FactoryInfo CurrentFactoryInfo();

// The product-level registration record.
struct Product {
  std::string Name;     // used in error texts
  FactoryInfo Factory;  // all fields empty: the framework's record stays
  std::vector<std::shared_ptr<Plugin>> Classes;

  // Registers Factory (when any field is set) and Classes; errors read "%s: %w" with Name.
  // An empty class list changes nothing.
  Error Register() const;

  // Register, for the library's start-up: a failure is written to standard error as
  // "corvan: %v\n" and returned; the factory then offers no classes.
  Error MustRegister() const;
};

// Inline, so that the product's own call reaches RegisterClasses in whichever adapter the binary
// links, without the framework depending back on it.
inline Error Product::Register() const {
  if (Classes.empty()) return Error();
  if (!Factory.Vendor.empty() || !Factory.URL.empty() || !Factory.Email.empty()) {
    SetFactoryInfo(Factory);
  }
  if (Error err = RegisterClasses(Classes)) return Errorf("%s: %w", Name, err);
  return Error();
}

// A failing registration must not take the host process down with it: the library stays
// loaded and offers no classes, and the reason is written once to standard error.
inline Error Product::MustRegister() const {
  Error err = Register();
  if (err) writeDiagnostic(Sprintf("corvan: %v\n", err));
  return err;
}

}  // namespace corvan::plugin
