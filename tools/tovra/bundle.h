// A VST3 bundle loaded the way a host loads one: dlopen of the library inside the bundle,
// ModuleEntry, GetPluginFactory; ModuleExit, the factory's release and dlclose at the end.
#pragma once

#include <string>

#include "vst3/plugin_base.h"

namespace tovra::tool {

class Bundle {
 public:
  Bundle() = default;
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;
  ~Bundle();

  // Loads the bundle directory (or a .so directly). On failure returns a one-line reason.
  std::string Load(const std::string& path);

  corvan::vst3::IPluginFactory* factory() const { return factory_; }

 private:
  void* library_ = nullptr;
  bool entered_ = false;
  corvan::vst3::IPluginFactory* factory_ = nullptr;
};

// The bundle a command uses when none is named: the one installed beside the tool
// (<prefix>/lib/vst3/TovraReverb.vst3 for <prefix>/bin/tovra) when it exists, otherwise the
// build tree's bundle.
std::string DefaultBundlePath();

// The library path inside a bundle: Contents/x86_64-linux/<name>.so, or the path itself when
// it names a file.
std::string LibraryPath(const std::string& bundlePath);

// A plug-in's char buffer up to its terminator, or the whole buffer when a foreign bundle
// left it unterminated.
std::string Bounded(const char* text, size_t capacity);
// A class id as the 32 upper-case hex digits of its 16 bytes in memory order.
std::string HexID(const char* cid);

}  // namespace tovra::tool
