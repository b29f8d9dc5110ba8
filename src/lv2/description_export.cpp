// The build's way into the binary's own description writer: the generator program loads the
// freshly built binary (whose start-up registers the product) and calls this one function.
#include "errors/format.h"
#include "lv2/class_list.h"
#include "lv2/core/lv2.h"
#include "lv2/turtle.h"

// Writes manifest.ttl and each class's description and presets into `directory`; `binaryName`
// is the binary's file name inside the bundle, `version` the project's "major.minor.micro".
// Returns 0, or 1 after writing the reason to standard error.
LV2_SYMBOL_EXPORT int corvanLV2WriteDescription(const char* directory, const char* binaryName,
                                                const char* version) noexcept {
  try {
    if (directory == nullptr || binaryName == nullptr || version == nullptr) return 1;
    if (corvan::Error err = corvan::lv2::WriteBundleDescription(directory, binaryName, version)) {
      corvan::lv2::writeDiagnostic(corvan::Sprintf("corvan: %v\n", err));
      return 1;
    }
    return 0;
  } catch (...) {
    corvan::lv2::writeDiagnostic("corvan: lv2 description: unexpected failure\n");
    return 1;
  }
}
