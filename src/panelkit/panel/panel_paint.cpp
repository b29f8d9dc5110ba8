// Painting the panel: the background, the title and its rule, then every control with its
// look. The looks painted are kept, so that a tick repaints only when one differs.
#include "panelkit/canvas/theme.h"
#include "panelkit/entry/entry_view.h"
#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

void Panel::Paint(const renderer::Image& image, double scale) {
  windowCanvas.target(image, scale);
  looks(painted);
  if (layout.Skin) {
    std::vector<State> given;
    states(given);
    layout.Skin->Paint(image, scale, given);
    if (entry) {
      if (const std::optional<rect> area = entry->w->field()) {
        paintEntry(windowCanvas, *area, *entry);
      }
    }
    return;
  }
  windowCanvas.clear(colorBackground);
  if (!layout.Title.empty()) {
    windowCanvas.text(14, 24, titleSize, true, alignLeft, colorText, layout.Title);
    windowCanvas.fill({14, 35, static_cast<double>(layout.Width) - 28, 1}, colorBorder);
  }
  for (size_t i = 0; i < widgets.size(); ++i) widgets[i]->paint(windowCanvas, painted[i]);
}

}  // namespace corvan::panelkit
