#include "tovra/info_command.h"

#include <cstring>
#include <string>

#include "tovra/bundle.h"
#include "tovra/parameter_listing.h"

namespace tovra::tool {
namespace {

// The host's char buffers are terminated by the plug-in, but a foreign bundle may not do so.
std::string bounded(const char* text, size_t capacity) {
  return std::string(text, strnlen(text, capacity));
}

std::string hexID(const char* cid) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (int byte = 0; byte < 16; ++byte) {
    auto value = static_cast<unsigned char>(cid[byte]);
    text += digits[value >> 4];
    text += digits[value & 0x0F];
  }
  return text;
}

}  // namespace

int RunInfo(const std::string& bundlePath, std::FILE* out, std::FILE* errors) {
  namespace vst3 = corvan::vst3;
  Bundle bundle;
  if (std::string failure = bundle.Load(bundlePath); !failure.empty()) {
    std::fprintf(errors, "tovra: %s\n", failure.c_str());
    return 1;
  }
  vst3::IPluginFactory* factory = bundle.factory();
  vst3::PFactoryInfo factoryInfo{};
  if (factory->vtbl->getFactoryInfo(factory, &factoryInfo) != vst3::kResultOk) {
    std::fprintf(errors, "tovra: %s: getFactoryInfo failed\n", bundlePath.c_str());
    return 1;
  }
  std::fprintf(out, "Bundle:  %s\n", bundlePath.c_str());
  std::fprintf(out, "Vendor:  %s\n",
               bounded(factoryInfo.vendor, sizeof(factoryInfo.vendor)).c_str());
  std::fprintf(out, "URL:     %s\n", bounded(factoryInfo.url, sizeof(factoryInfo.url)).c_str());
  std::fprintf(out, "E-mail:  %s\n", bounded(factoryInfo.email, sizeof(factoryInfo.email)).c_str());
  std::fprintf(out, "Flags:   %d\n", factoryInfo.flags);
  int32_t count = factory->vtbl->countClasses(factory);
  std::fprintf(out, "Classes: %d\n", count);
  for (int32_t index = 0; index < count; ++index) {
    vst3::PClassInfo info{};
    if (factory->vtbl->getClassInfo(factory, index, &info) != vst3::kResultOk) {
      std::fprintf(errors, "tovra: %s: getClassInfo(%d) failed\n", bundlePath.c_str(), index);
      return 1;
    }
    std::fprintf(out, "  [%d] %s\n", index, bounded(info.name, sizeof(info.name)).c_str());
    std::fprintf(out, "      category:    %s\n",
                 bounded(info.category, sizeof(info.category)).c_str());
    std::fprintf(out, "      class id:    %s\n", hexID(info.cid).c_str());
    std::fprintf(out, "      cardinality: %d\n", info.cardinality);
    if (std::string failure = PrintParametersAndPrograms(factory, info.cid, out);
        !failure.empty()) {
      std::fprintf(errors, "tovra: %s: class %d: %s\n", bundlePath.c_str(), index, failure.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace tovra::tool
