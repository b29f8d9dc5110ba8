// Starting the chooser process and waiting for its answer on a task of its own.
#include "panelkit/entry/file_dialog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "errors/format.h"
#include "panelkit/controls/number_text.h"

extern char** environ;

namespace corvan::panelkit {

Result<std::unique_ptr<fileDialog>> fileDialog::Start(const std::vector<std::string>& argv) {
  if (argv.empty()) return {nullptr, Error::New("panelkit: no file chooser command")};
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return {nullptr, Errorf("panelkit: file chooser pipe: %s", std::strerror(errno))};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  // A process group of its own, so that killing it also ends the processes it started (which
  // would otherwise keep the pipe open and the waiting task waiting).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t child = -1;
  const int failed = posix_spawnp(&child, words[0], &actions, &attributes, words.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    return {nullptr, Errorf("panelkit: start %q: %s", argv[0], std::strerror(failed))};
  }

  std::unique_ptr<fileDialog> dialog(new fileDialog());
  dialog->process = child;
  dialog->waiter = std::thread([readEnd = pipeEnds[0], child, chosen = dialog->chosen] {
    std::string output;
    char buffer[512];
    for (;;) {
      const ssize_t got = read(readEnd, buffer, sizeof buffer);
      if (got > 0) {
        output.append(buffer, static_cast<size_t>(got));
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    close(readEnd);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    chosen->path = std::string(trimmed(output.substr(0, output.find('\n'))));
    // Release: the path is complete before the panel's acquire load sees `ready`.
    chosen->ready.store(true, std::memory_order_release);
  });
  return {std::move(dialog), {}};
}

std::optional<std::string> fileDialog::poll() {
  if (!chosen->ready.load(std::memory_order_acquire)) return std::nullopt;
  if (waiter.joinable()) waiter.join();
  return chosen->path;
}

void fileDialog::kill() {
  if (!chosen->ready.load(std::memory_order_acquire) && process > 0) ::kill(-process, SIGKILL);
  if (waiter.joinable()) waiter.join();
}

fileDialog::~fileDialog() { kill(); }

}  // namespace corvan::panelkit
