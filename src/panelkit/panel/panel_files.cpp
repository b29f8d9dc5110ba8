// The file chooser as the panel sees it: started on request, polled on every tick, killed when
// the panel goes away. A result that arrives under another attachment is dropped.
#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

Error Panel::StartFileDialog(const std::vector<std::string>& argv,
                             std::function<void(const std::string&)> done) {
  closeFileDialog();
  auto [dialog, err] = fileDialog::Start(argv);
  if (err) return err;
  dialog->done = std::move(done);
  dialog->attachment = attachment;
  files = std::move(dialog);
  return {};
}

void Panel::fileChosen() {
  if (!files) return;
  std::optional<std::string> path = files->poll();
  if (!path) return;
  const std::unique_ptr<fileDialog> finished = std::move(files);
  if (!path->empty() && finished->done && window != nullptr && attachment == finished->attachment) {
    finished->done(*path);
  }
  invalidate();
}

void Panel::closeFileDialog() {
  if (!files) return;
  const std::unique_ptr<fileDialog> running = std::move(files);
  running->kill();
}

}  // namespace corvan::panelkit
