// Writes an LV2 bundle's Turtle description by loading the built binary and calling the
// description writer it exports: lv2_describe BINARY BUNDLE_DIRECTORY VERSION.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s BINARY BUNDLE_DIRECTORY VERSION\n", argv[0]);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "lv2_describe: %s\n", dlerror());
    return 1;
  }
  using writer = int (*)(const char*, const char*, const char*);
  auto write = reinterpret_cast<writer>(dlsym(library, "corvanLV2WriteDescription"));
  if (write == nullptr) {
    std::fprintf(stderr, "lv2_describe: %s: no description writer\n", argv[1]);
    return 1;
  }
  // The Turtle of an earlier build goes first: a class or file that no longer exists must not
  // stay in the bundle.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2], ignored)) {
    if (entry.path().extension() == ".ttl") std::filesystem::remove(entry.path(), ignored);
  }
  const std::string path = argv[1];
  const std::string binaryName = path.substr(path.find_last_of('/') + 1);
  return write(argv[2], binaryName.c_str(), argv[3]);
}
