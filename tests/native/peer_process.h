// Runs a peer client (xclip) for the clipboard tests: started and stopped by its own pid.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace corvan::native {

class PeerProcess {
 public:
  // Starts `arguments` with `input` on its standard input; its output is kept.
  PeerProcess(const std::vector<std::string>& arguments, const std::string& input);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool started() const { return pid > 0; }
  // Waits for the end; the standard output and whether the exit status was 0.
  std::pair<std::string, bool> finish();

 private:
  pid_t pid = -1;
  int output = -1;
};

// Runs `arguments` to its end (under a time limit) and returns its standard output, or
// nothing when it failed.
std::pair<std::string, bool> runPeer(const std::vector<std::string>& arguments);

}  // namespace corvan::native
