// tovra: a command-line host for VST3 bundles on Linux.
#include <cstdio>
#include <cstring>
#include <string>

#include "tovra/info_command.h"

namespace {

void usage(std::FILE* out) {
  std::fprintf(out,
               "usage: tovra info [BUNDLE]\n"
               "  info   list the factory's vendor record and classes (default bundle: %s)\n",
               TOVRA_DEFAULT_BUNDLE);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
    usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 1 : 0;
  }
  std::string command = argv[1];
  if (command == "info") {
    if (argc > 3) {
      std::fprintf(stderr, "tovra: info takes at most one bundle\n");
      return 1;
    }
    return tovra::tool::RunInfo(argc == 3 ? argv[2] : TOVRA_DEFAULT_BUNDLE, stdout, stderr);
  }
  std::fprintf(stderr, "tovra: unknown command %s\n", command.c_str());
  usage(stderr);
  return 1;
}
