// Loading and unloading a bundle through its entry points, and the factory's texts.
#include "tools/tovra/bundle.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace tovra::tool {

std::string DefaultBundlePath() {
  char executable[4096];
  ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
  if (length > 0) {
    std::string path(executable, static_cast<size_t>(length));
    std::string directory = path.substr(0, path.find_last_of('/'));
    std::string installed = directory + "/../lib/vst3/TovraReverb.vst3";
    struct stat info {};
    if (directory.size() >= 4 && directory.compare(directory.size() - 4, 4, "/bin") == 0 &&
        stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      return directory.substr(0, directory.size() - 4) + "/lib/vst3/TovraReverb.vst3";
    }
  }
  return TOVRA_BUILD_BUNDLE;
}

std::string LibraryPath(const std::string& bundlePath) {
  std::string path = bundlePath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0) {
    name.resize(name.size() - 5);
  }
  return path + "/Contents/x86_64-linux/" + name + ".so";
}

std::string Bounded(const char* text, size_t capacity) {
  return std::string(text, strnlen(text, capacity));
}

std::string HexID(const char* cid) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (int byte = 0; byte < 16; ++byte) {
    auto value = static_cast<unsigned char>(cid[byte]);
    text += digits[value >> 4];
    text += digits[value & 0x0F];
  }
  return text;
}

std::string Bundle::Load(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return path + ": no such bundle";
  std::string library = LibraryPath(path);
  // RTLD_NODELETE: dlclose still runs, but the library stays mapped until the process ends, as
  // many hosts keep plug-ins. A plug-in's own runtime (its static C++ library) keeps buffers
  // that are only reachable through its mapped data; unmapping them would turn them into
  // leaks for the leak checker, and a thread the plug-in left running into a crash.
  library_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library_ == nullptr) {
    const char* reason = dlerror();
    return path + ": not a loadable VST3 module (" + (reason ? reason : "unknown") + ")";
  }
  using EntryFunction = bool (*)(void*);
  using FactoryFunction = void* (*)();
  auto entry = reinterpret_cast<EntryFunction>(dlsym(library_, "ModuleEntry"));
  auto getFactory = reinterpret_cast<FactoryFunction>(dlsym(library_, "GetPluginFactory"));
  if (entry == nullptr || getFactory == nullptr) {
    return path + ": not a VST3 module (ModuleEntry or GetPluginFactory missing)";
  }
  if (!entry(library_)) return path + ": ModuleEntry failed";
  entered_ = true;
  factory_ = static_cast<corvan::vst3::IPluginFactory*>(getFactory());
  if (factory_ == nullptr) return path + ": GetPluginFactory returned no factory";
  return "";
}

Bundle::~Bundle() {
  if (factory_ != nullptr) factory_->vtbl->unknown.release(factory_);
  if (entered_) {
    using ExitFunction = bool (*)();
    auto exitModule = reinterpret_cast<ExitFunction>(dlsym(library_, "ModuleExit"));
    if (exitModule != nullptr) exitModule();
  }
  if (library_ != nullptr) dlclose(library_);
}

}  // namespace tovra::tool
