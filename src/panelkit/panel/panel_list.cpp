// The drop-down list of a choice: opening it below the box, its rows, pointer and key
// handling in the pop-up, choosing, dismissal with its reopen block, and painting.
#include <algorithm>
#include <cmath>

#include "panelkit/canvas/text_width.h"
#include "panelkit/canvas/theme.h"
#include "panelkit/controls/choice.h"
#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

using namespace native;

namespace {

int64_t rowAt(const panelkit::list& open, double x, double y) {
  if (x < 0 || x >= open.width || y < listMargin || y >= open.height - listMargin) return -1;
  return static_cast<int64_t>(std::floor((y - listMargin) / listRow));
}

}  // namespace

void Panel::openList(choiceWidget& c) {
  closeList();
  if (window == nullptr) return;
  // The press that dismissed this list was on the choice itself: it only closes the list.
  if (closed && closed->w == &c && now() - closed->at < reopenDelay) return;
  panelkit::list opening;
  opening.of = &c;
  opening.hover = c.nearest(value(c));
  opening.height = listRow * static_cast<double>(c.count()) + 2 * listMargin;
  opening.width = c.row.box.w;
  for (const std::string& name : c.names) {
    opening.width = std::max(opening.width, 36 + textWidth(textSize, true, name));
  }
  // The list is open while the window opens it, so that its first paint finds it.
  list = opening;
  const rect& box = c.row.box;
  const uint64_t started = attachment;
  if (!window->OpenList(box.x, box.y + box.h + 2, opening.width, opening.height)) {
    if (stillAttached(started)) list.reset();
  }
}

void Panel::closeList() {
  if (!list) return;
  list.reset();
  if (window != nullptr) window->CloseList();
  invalidate();
}

void Panel::dismissList() {
  if (!list) return;
  closed = closedList{list->of, now()};
  closeList();
}

void Panel::choose(int64_t index) {
  if (!list) return;
  choiceWidget* c = list->of;
  closeList();
  if (index >= 0 && index < c->count()) set(*c, c->valueOf(index));
}

void Panel::listKey(const native::Event& event) {
  const int64_t last = list->of->count() - 1;
  int64_t hover = list->hover;
  switch (event.Key) {
    case KeyUp:
      hover = std::max<int64_t>(0, hover - 1);
      break;
    case KeyDown:
      hover = std::min(last, hover + 1);
      break;
    case KeyHome:
      hover = 0;
      break;
    case KeyEnd:
      hover = last;
      break;
    case KeyEnter:
    case KeySpace:
      choose(list->hover);
      return;
    case KeyEscape:
      closeList();
      return;
    default:
      return;
  }
  list->hover = hover;
  if (window != nullptr) window->InvalidateList();
}

bool Panel::ListEvent(const native::Event& event) {
  if (!list) return false;
  switch (event.Kind) {
    case EventExpose:
    case EventBackingChanged:
      if (window != nullptr) window->InvalidateList();
      return true;
    case EventPointerDown:
      if (event.X < 0 || event.X >= list->width || event.Y < 0 || event.Y >= list->height) {
        dismissList();
      } else if (event.Button == ButtonLeft) {
        list->down = rowAt(*list, event.X, event.Y);
      }
      return true;
    case EventPointerUp: {
      if (event.Button != ButtonLeft) return false;
      const int64_t row = rowAt(*list, event.X, event.Y);
      // Only a row the press went down on: the release of the press that opened the list
      // also arrives here, and must not choose.
      if (row >= 0 && row == list->down) {
        choose(row);
      } else {
        list->down = -1;
      }
      return true;
    }
    case EventPointerMove: {
      const int64_t row = rowAt(*list, event.X, event.Y);
      if (row >= 0 && row != list->hover) {
        list->hover = row;
        if (window != nullptr) window->InvalidateList();
      }
      return true;
    }
    case EventKeyDown:
      listKey(event);
      return true;
    case EventCaptureLost:
    case EventDestroyed:
      closeList();
      return true;
    default:
      return false;
  }
}

void Panel::PaintList(const renderer::Image& image, double scale) {
  if (!list) return;
  popupCanvas.target(image, scale);
  popupCanvas.clear(colorBorder);
  popupCanvas.fill({1, 1, list->width - 2, list->height - 2}, colorBackground);
  const choiceWidget& c = *list->of;
  const int64_t selected = c.entry(value(c));
  for (int64_t i = 0; i < c.count(); ++i) {
    const double y = listRow * static_cast<double>(i) + listMargin;
    if (i == list->hover) popupCanvas.round({4, y, list->width - 8, listRow}, 3, colorBody);
    const bool chosen = i == selected;
    if (chosen) popupCanvas.disc(14, y + 12, 2.5, colorAccent);
    popupCanvas.text(24, y + 16.5, textSize, chosen, alignLeft, chosen ? colorAccent : colorText,
                     c.names[static_cast<size_t>(i)]);
  }
}

}  // namespace corvan::panelkit
