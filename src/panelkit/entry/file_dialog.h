// A file chooser running as a separate process. Its waiting task reads the chosen path from the
// process's standard output and publishes it once; the panel polls for it on its ticks without
// waiting, and kills the process when it goes away first.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "errors/error.h"

namespace corvan::panelkit {

class fileDialog {
 public:
  // Starts argv[0] (searched on PATH) with the arguments; its first output line is the path,
  // empty output means cancelled.
  static Result<std::unique_ptr<fileDialog>> Start(const std::vector<std::string>& argv);
  ~fileDialog();
  fileDialog(const fileDialog&) = delete;
  fileDialog& operator=(const fileDialog&) = delete;

  // The delivered path, once the process has finished; never waits.
  std::optional<std::string> poll();
  // Ends the process and its waiting task.
  void kill();

  std::function<void(const std::string& path)> done;
  uint64_t attachment = 0;  // the panel's attachment counter when it was started

 private:
  fileDialog() = default;

  // Written once by the waiting task before `ready` is set; read only after seeing `ready`.
  struct slot {
    std::string path;
    std::atomic<bool> ready{false};
  };
  pid_t process = -1;
  std::shared_ptr<slot> chosen = std::make_shared<slot>();
  std::thread waiter;
};

}  // namespace corvan::panelkit
