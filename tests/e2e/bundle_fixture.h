// The built bundle, loaded with dlopen and reached only through its exported entry points.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/process/child_heap_growth.h"
#include "vst3/plugin_base.h"

namespace corvan::e2e {

inline std::string libraryPath() {
  return std::string(TOVRA_BUNDLE_PATH) + "/Contents/x86_64-linux/TovraReverb.so";
}

// The library stays loaded for the whole test process, as a host keeps a plug-in it uses;
// unloading is tested in child processes on private copies (unload_test.cpp).
inline void* openLibrary() {
  static void* library = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  return library;
}

// A copy of the library in a directory of this process's own, so that loading it maps a library
// the process does not hold already (for unloading in a child process); empty when it cannot be
// made.
inline std::filesystem::path privateLibraryCopy() {
  return testing::privateBinaryCopy(libraryPath(), "tovra-unload");
}

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = openLibrary();
    ASSERT_NE(library_, nullptr) << dlerror();
    auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(library_, "ModuleEntry"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry(library_));
    auto getFactory = reinterpret_cast<void* (*)()>(dlsym(library_, "GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    factory_ = static_cast<vst3::IPluginFactory*>(getFactory());
    ASSERT_NE(factory_, nullptr);
  }
  void TearDown() override {
    if (factory_ != nullptr) factory_->vtbl->unknown.release(factory_);
    if (library_ != nullptr) {
      auto exitModule = reinterpret_cast<bool (*)()>(dlsym(library_, "ModuleExit"));
      EXPECT_TRUE(exitModule());
    }
  }

  static const char* iid(const vst3::Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }

  void* library_ = nullptr;
  vst3::IPluginFactory* factory_ = nullptr;
};

}  // namespace corvan::e2e
