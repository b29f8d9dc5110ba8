// The choice: a labelled box showing the selected entry, which opens a drop-down list; with
// plain values it also has a typed-value field left of its drop button.
#pragma once

#include <string>
#include <vector>

#include "panelkit/controls/widget.h"

namespace corvan::panelkit {

class choiceWidget final : public widget {
 public:
  panelkit::row row;
  std::vector<std::string> names;  // one per entry
  std::vector<double> values;      // normalized; empty when the entries are the steps

  panelkit::base& data() override { return row.base; }
  void enter(Panel& panel) override;
  std::optional<rect> field() const override;
  part hit(double px, double py) const override;
  void paint(canvas& on, const look& with) override;
  void press(Panel& panel, part where, double px, double py) override;
  bool turn(Panel& panel, double notches) override;
  // The entries run down the list: up and left move to the entry above, always one entry.
  double arrowNotches(native::Key key, double) const override {
    return key == native::KeyUp || key == native::KeyLeft ? 1 : -1;
  }
  // The first or last entry's value.
  bool toEnd(Panel& panel, bool first) override;
  // The space bar opens the list.
  bool space(Panel& panel) override;

  int64_t count() const { return static_cast<int64_t>(names.size()); }
  // The index of the selected entry; -1 when v lies between entries.
  int64_t entry(double v) const;
  // entry(v), or the entry whose value is nearest (the first on a tie).
  int64_t nearest(double v) const;
  // The entry n places on from v (values only); -1 when nothing moves.
  int64_t next(int64_t n, double v) const;
  // The normalized value of entry i.
  double valueOf(int64_t i) const;
  // The selected entry's name, or the value text between entries.
  std::string text(double v) const;
};

}  // namespace corvan::panelkit
