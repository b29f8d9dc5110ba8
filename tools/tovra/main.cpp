// tovra: a command-line host for VST3 bundles on Linux.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/tovra/bench_command.h"
#include "tools/tovra/bundle.h"
#include "tools/tovra/info_command.h"
#include "tools/tovra/moduleinfo_command.h"
#include "tools/tovra/render_command.h"
#include "tools/tovra/snapshot_command.h"
#include "tools/tovra/tone_command.h"

namespace {

struct CommandHelp {
  const char* name;
  const char* text;
};

// One entry per command: its usage line and what it does; `tovra help` prints them all.
const CommandHelp kCommands[] = {
    {"info", "  info [BUNDLE]                   vendor record, classes, parameters and programs\n"},
    {"render",
     "  render IN.wav OUT.wav [--class 0|1] [--set NAME=VALUE]... [--program NAME|INDEX]\n"
     "                                  [--automate NAME=T:V,T:V,...]... [--block N]\n"
     "                                  [--tail SECONDS] [--bundle B]\n"
     "                                  process a sound file into a 32-bit float WAV file;\n"
     "                                  values as typed in the editor (800, 0.8 s, 800 ms,\n"
     "                                  30 %, 1,5, JCRev); automation ramps linearly between\n"
     "                                  its points (T in seconds); OUT may be - (standard\n"
     "                                  output), a device or a pipe, never IN itself\n"},
    {"bench",
     "  bench [--seconds S] [--block N] [--bundle B] [--host-denormals keep|flush]\n"
     "                                  real-time factors of the plug-in against its engine\n"},
    {"tone",
     "  tone OUT.wav [--rate HZ]        write a short dry test signal (clicks and a chord)\n"},
    {"moduleinfo",
     "  moduleinfo [BUNDLE] [--output FILE|-] [--version V]\n"
     "                                  the bundle's moduleinfo.json, as its factory reports\n"
     "                                  it; printed unless --output names a file\n"},
    {"snapshot",
     "  snapshot OUT.png [BUNDLE] [--scale S] [--class 0|1] [--program NAME] [--set N=V]...\n"
     "                                  the editor as it paints itself, as a PNG (no display)\n"},
};

// Laid out for help2man, which makes the manual page from it: "Usage:" opens the synopsis,
// each entry is a tag line with its description two or more spaces on or 20 or more columns in.
void usage(std::FILE* out) {
  std::fputs("Usage: tovra COMMAND [ARGUMENTS]\n", out);
  for (const CommandHelp& command : kCommands) std::fputs(command.text, out);
  std::fputs(
      "  help [COMMAND]                  this text, or one command's (also COMMAND --help)\n"
      "  --version                       the tool's name and version\n"
      "BUNDLE defaults to PREFIX/lib/vst3/TovraReverb.vst3 when the tool is PREFIX/bin/tovra\n"
      "and that bundle exists, else to the build tree's; `tovra info` shows the one used.\n",
      out);
}

bool isHelp(const std::string& word) { return word == "-h" || word == "--help"; }

// One command's help on standard output; false for an unknown name.
bool commandHelp(const std::string& name) {
  for (const CommandHelp& command : kCommands) {
    if (name != command.name) continue;
    std::printf("Usage:\n%s", command.text);
    return true;
  }
  return false;
}

}  // namespace

// The command the words name, run; its exit status.
static int runCommand(int argc, char** argv) {
  if (argc < 2) {
    usage(stderr);
    return 1;
  }
  std::string command = argv[1];
  std::vector<std::string> words(argv + 2, argv + argc);
  if (isHelp(command) || (command == "help" && words.empty())) {
    usage(stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("tovra %s\n", TOVRA_VERSION);
    return 0;
  }
  if (command == "help" || (!words.empty() && isHelp(words[0]))) {
    const std::string& name = command == "help" ? words[0] : command;
    if (commandHelp(name)) return 0;
    std::fprintf(stderr, "tovra: unknown command %s (see tovra --help)\n", name.c_str());
    return 1;
  }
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

int main(int argc, char** argv) {
  // A reader that quits (a pipe into `head`, a player closed early) becomes a write error that
  // the command reports in one line and a non-zero exit, not a silent death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  const int status = runCommand(argc, argv);
  // What went to standard output through stdio must have arrived as well; a command that failed
  // has said why already.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    const int error = errno != 0 ? errno : EIO;
    if (status == 0) {
      std::fprintf(stderr, "tovra: standard output: %s\n", std::strerror(error));
      return 1;
    }
  }
  return status;
}
