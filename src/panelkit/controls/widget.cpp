// The default hooks of a widget that need the panel.
#include "panelkit/controls/widget.h"

#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

bool widget::toEnd(Panel& panel, bool first) {
  panel.set(*this, first ? 0 : 1);
  return true;
}

}  // namespace corvan::panelkit
