// Spawning peers with pipes for their standard input and output.
#include "peer_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Runs a child process with its standard input and output on pipes. The constructor spawns the
// program, writes the input and closes that pipe; finish reads the output to its end and reaps the
// child, and the destructor terminates a child that was not finished. pid carries the state
// between them: above 0 there is a child to wait for, at -1 there is none.
extern char** environ;

namespace corvan::native {

PeerProcess::PeerProcess(const std::vector<std::string>& arguments, const std::string& input) {
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe ends are close-on-exec, but dup2 copies are not, so the child keeps just descriptors
  // 0 and 1 of them.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // While this copy of the write end stayed open, finish would never read end of file.
  close(out[1]);
  output = out[0];
  size_t written = 0;
  while (pid > 0 && written < input.size()) {
    const ssize_t n = write(in[1], input.data() + written, input.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // Closing the pipe is what tells the child that its input has ended.
  close(in[1]);
}

PeerProcess::~PeerProcess() {
  if (pid > 0) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  if (output >= 0) close(output);
}

std::pair<std::string, bool> PeerProcess::finish() {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(output, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  int status = 0;
  bool ok = false;
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // The child is reaped, so the destructor must not signal a pid that the system may have given to
  // another process.
  pid = -1;
  return {text, ok};
}

std::pair<std::string, bool> runPeer(const std::vector<std::string>& arguments) {
  // timeout exits with a non-zero status when it has to stop the command, so a hung peer comes
  // back as false.
  std::vector<std::string> limited = {"timeout", "10"};
  limited.insert(limited.end(), arguments.begin(), arguments.end());
  PeerProcess peer(limited, "");
  if (!peer.started()) return {"", false};
  return peer.finish();
}

}  // namespace corvan::native
