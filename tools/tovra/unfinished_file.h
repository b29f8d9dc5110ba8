// The hidden file a render writes before it is renamed into place, and what keeps such files
// from piling up: on every signal by which a terminal, a session manager or a resource limit
// ends the tool, the file is removed before the tool dies of that signal; and a file that a
// process killed outright (SIGKILL, a crash) left behind is removed by the next render into the
// same directory. Its name says what it is: ".NAME.tovra-unfinished-XXXXXX" beside NAME.
#pragma once

#include <string>

namespace tovra::tool {

// A file held open while it is being written; the lock it holds tells a later sweep that its
// writer still lives. Removes the file unless Keep was called.
class UnfinishedFile {
 public:
  UnfinishedFile() = default;
  UnfinishedFile(const UnfinishedFile&) = delete;
  UnfinishedFile& operator=(const UnfinishedFile&) = delete;
  ~UnfinishedFile();

  // Removes what dead writers left in the target's directory, then creates and locks a new file
  // for `target`, and arms the signal handlers for it. On success *descriptor is the file, open
  // for writing, owned by the caller; empty on success, otherwise the reason.
  std::string Create(const std::string& target, int* descriptor);
  const std::string& path() const { return path_; }
  // The file was renamed into place: nothing to remove any more.
  void Keep();
  // Removes the file now.
  void Remove();

 private:
  void release();

  std::string path_;
  int lock_ = -1;  // a second descriptor of the file, holding its lock until the end
};

// The unfinished-file name for `target`, with "XXXXXX" for mkstemp: always a valid name, for a
// target name of up to 255 bytes too (the part taken from the target is shortened, never split
// inside a UTF-8 character).
std::string UnfinishedPattern(const std::string& target);

// Removes every unfinished file in `directory` ("" is the current one) whose writer is gone: no
// process holds its lock, and it has content or is older than a minute (a live writer locks its
// file a moment after creating it empty).
void RemoveAbandonedFiles(const std::string& directory);

}  // namespace tovra::tool
