// tovra: a command-line host for VST3 bundles on Linux.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tovra/bench_command.h"
#include "tovra/info_command.h"
#include "tovra/moduleinfo_command.h"
#include "tovra/render_command.h"
#include "tovra/snapshot_command.h"
#include "tovra/tone_command.h"

namespace {

void usage(std::FILE* out) {
  std::fprintf(
      out,
      "usage: tovra COMMAND [ARGUMENTS]\n"
      "  info [BUNDLE]                   vendor record, classes, parameters and programs\n"
      "  render IN.wav OUT.wav [--class 0|1] [--set NAME=VALUE]... [--program NAME|INDEX]\n"
      "         [--automate NAME=T:V,T:V,...]... [--block N] [--tail SECONDS] [--bundle B]\n"
      "                                  process a sound file into a 32-bit float WAV file\n"
      "  bench [--seconds S] [--block N] [--bundle B]\n"
      "                                  real-time factors of the plug-in against its engine\n"
      "  tone OUT.wav [--rate HZ]        write a short dry test signal (clicks and a chord)\n"
      "  moduleinfo [BUNDLE] [--output FILE|-]\n"
      "                                  write the bundle's Contents/Resources/moduleinfo.json\n"
      "  snapshot OUT.png [BUNDLE] [--scale S] [--class 0|1] [--program NAME] [--set N=V]...\n"
      "                                  the editor as it paints itself, as a PNG (no display)\n"
      "BUNDLE defaults to %s\n",
      TOVRA_DEFAULT_BUNDLE);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
    usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 1 : 0;
  }
  std::string command = argv[1];
  std::vector<std::string> words(argv + 2, argv + argc);
  if (command == "info") {
    if (words.size() > 1) {
      std::fprintf(stderr, "tovra: info takes at most one bundle\n");
      return 1;
    }
    return tovra::tool::RunInfo(words.empty() ? TOVRA_DEFAULT_BUNDLE : words[0], stdout, stderr);
  }
  if (command == "render") return tovra::tool::RunRender(words, stdout, stderr);
  if (command == "bench") return tovra::tool::RunBench(words, stdout, stderr);
  if (command == "tone") return tovra::tool::RunTone(words, stdout, stderr);
  if (command == "moduleinfo") return tovra::tool::RunModuleInfo(words, stdout, stderr);
  if (command == "snapshot") return tovra::tool::RunSnapshot(words, stdout, stderr);
  std::fprintf(stderr, "tovra: unknown command %s (see tovra --help)\n", command.c_str());
  return 1;
}
