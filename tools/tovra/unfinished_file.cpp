// Creating, naming, removing and sweeping up a render's unfinished hidden file.
#include "tools/tovra/unfinished_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace tovra::tool {
namespace {

constexpr char kMarker[] = ".tovra-unfinished-";
constexpr size_t kMarkerLength = sizeof(kMarker) - 1;
constexpr size_t kRandomLength = 6;  // mkstemp's XXXXXX
constexpr size_t kMaximumName = 255;
// How long an empty unlocked file is left alone: its writer may not have locked it yet.
constexpr time_t kEmptyFileGraceSeconds = 60;

// The signals that end the tool by default and that a terminal (hang-up, Ctrl-C, Ctrl-\), a
// session manager or a resource limit sends. SIGPIPE is ignored instead (main.cpp), so a closed
// output becomes a write error.
constexpr int kCleanedSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU, SIGXFSZ};

// The file being written, for the signal handler. Changed only with pendingSet clear.
char pendingPath[4096];
volatile sig_atomic_t pendingSet = 0;

void removePendingAndDie(int signalNumber) {
  if (pendingSet != 0) unlink(pendingPath);
  // The signal stays blocked until the handler returns, then ends the tool as it would have.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction handler {};
  handler.sa_handler = removePendingAndDie;
  sigemptyset(&handler.sa_mask);
  for (int signalNumber : kCleanedSignals) sigaddset(&handler.sa_mask, signalNumber);
  handler.sa_flags = SA_RESTART;
  for (int signalNumber : kCleanedSignals) {
    struct sigaction current {};
    if (sigaction(signalNumber, nullptr, &current) != 0) continue;
    // A signal the user had ignored (nohup) stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &handler, nullptr);
  }
}

void rememberPending(const std::string& path) {
  pendingSet = 0;
  if (path.size() >= sizeof(pendingPath)) return;
  std::memcpy(pendingPath, path.c_str(), path.size() + 1);
  pendingSet = 1;
}

// Holds the cleaned signals back for its lifetime, so that none arrives between the file's
// creation and the handler's knowing of it.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signalNumber : kCleanedSignals) sigaddset(&held, signalNumber);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

bool isUnfinishedName(const std::string& name) {
  if (name.size() < 1 + kMarkerLength + kRandomLength || name[0] != '.') return false;
  const size_t marker = name.size() - kRandomLength - kMarkerLength;
  if (name.compare(marker, kMarkerLength, kMarker) != 0) return false;
  for (size_t at = name.size() - kRandomLength; at < name.size(); ++at) {
    const char c = name[at];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

// The directory part of `path` with its slash ("" for a bare name).
std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Removes `path` if it is an unfinished file whose writer is gone.
void removeIfAbandoned(const std::string& path, time_t now) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat opened {};
  struct stat named {};
  // The lock is taken only to learn that nobody holds it; closing the descriptor drops it.
  const bool abandoned = fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
                         flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
                         (opened.st_size > 0 || now - opened.st_mtime >= kEmptyFileGraceSeconds) &&
                         lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                         named.st_ino == opened.st_ino;
  if (abandoned) unlink(path.c_str());
  close(descriptor);
}

}  // namespace

std::string UnfinishedPattern(const std::string& target) {
  const std::string directory = directoryOf(target);
  const std::string name = target.substr(directory.size());
  size_t keep = std::min(name.size(), kMaximumName - 1 - kMarkerLength - kRandomLength);
  // Never cut inside a UTF-8 character: back off over its continuation bytes.
  while (keep > 0 && keep < name.size() &&
         (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
    --keep;
  }
  return directory + "." + name.substr(0, keep) + kMarker + "XXXXXX";
}

void RemoveAbandonedFiles(const std::string& directory) {
  const std::string prefix =
      directory.empty() || directory.back() == '/' ? directory : directory + "/";
  DIR* listing = opendir(prefix.empty() ? "." : prefix.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> candidates;
  while (const dirent* entry = readdir(listing)) {
    if (isUnfinishedName(entry->d_name)) candidates.push_back(prefix + entry->d_name);
  }
  closedir(listing);
  const time_t now = std::time(nullptr);
  for (const std::string& path : candidates) removeIfAbandoned(path, now);
}

UnfinishedFile::~UnfinishedFile() { Remove(); }

std::string UnfinishedFile::Create(const std::string& target, int* descriptor) {
  Remove();
  RemoveAbandonedFiles(directoryOf(target));
  std::string pattern = UnfinishedPattern(target);
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  installHandlers();
  int file = -1;
  int failure = 0;
  {
    const SignalsHeld held;
    file = mkstemp(buffer.data());
    failure = errno;
    if (file >= 0) rememberPending(buffer.data());
  }
  if (file < 0) return std::strerror(failure);
  path_ = buffer.data();
  // The lock lives on a descriptor of its own, so that it lasts until the rename even after
  // the writer closed the file. Where locks are not supported, a sweep cannot take one either
  // and leaves the file alone.
  lock_ = fcntl(file, F_DUPFD_CLOEXEC, 0);
  if (lock_ >= 0) flock(lock_, LOCK_EX | LOCK_NB);
  *descriptor = file;
  return "";
}

void UnfinishedFile::Keep() { release(); }

void UnfinishedFile::Remove() {
  if (!path_.empty()) unlink(path_.c_str());
  release();
}

void UnfinishedFile::release() {
  pendingSet = 0;
  path_.clear();
  if (lock_ >= 0) close(lock_);
  lock_ = -1;
}

}  // namespace tovra::tool
