// Building the choice, its entries and what a press, a turn or Enter does to it.
#include "panelkit/controls/choice.h"

#include <cmath>

#include "errors/format.h"
#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

namespace {

// Turns a Choice description into a choiceWidget and answers the panel's pointer, wheel and key
// events on it. The entries come in two forms: with no plain values they are the parameter's own
// steps, otherwise they are a rising list of normalized values. Most methods branch on whether
// that list is empty. Building settles names and values together, so an entry index means the same
// in both, and later events turn a value into an index, move it and hand the new value to the
// panel.
std::string nameOf(const panelkit::base& built) {
  return built.param ? built.param->Name : std::string();
}

// The entry names when the entries are the steps: the given ones (which set the step count),
// else the parameter's own text for each step.
Result<std::vector<std::string>> names(panelkit::base& built,
                                       const std::vector<std::string>& given) {
  // Three names make 2 steps, at 0, 0.5 and 1. A single name makes 0 steps and is refused by the
  // next check, which also keeps the divisions by steps here and in valueOf away from zero.
  if (!given.empty()) built.steps = static_cast<int64_t>(given.size()) - 1;
  if (built.steps <= 0) {
    return {{}, Errorf("panelkit: parameter %q has no choices", nameOf(built))};
  }
  if (!given.empty()) return {given, {}};
  std::vector<std::string> made;
  for (int64_t i = 0; i <= built.steps; ++i) {
    made.push_back(built.shown(static_cast<double>(i) / static_cast<double>(built.steps)));
  }
  return {std::move(made), {}};
}

}  // namespace

Result<std::unique_ptr<widget>> Choice::build(panelkit::base built) const {
  auto made = std::make_unique<choiceWidget>();
  made->row.box = {X, Y, W, boxHeight};
  made->row.labelX = LabelX;
  if (Values.empty()) {
    // This may rewrite built.steps, so it has to run before built is moved into the row.
    auto [entries, err] = names(built, Choices);
    if (err) return {nullptr, err};
    made->names = std::move(entries);
  } else {
    if (!Choices.empty() && Choices.size() != Values.size()) {
      return {nullptr, Errorf("panelkit: %q has %d names for %d values", nameOf(built),
                              Choices.size(), Values.size())};
    }
    built.stops = static_cast<int64_t>(Values.size()) - 1;
    for (double plain : Values) {
      const double normalized = built.snap(built.param->Normalize(plain));
      // Compared after snapping, so two plain values that land on the same normalized value are
      // refused as well. The negated comparison also refuses a NaN after the first entry.
      if (!made->values.empty() && !(normalized > made->values.back())) {
        return {nullptr, Errorf("panelkit: the values of %q do not rise", nameOf(built))};
      }
      made->values.push_back(normalized);
    }
    for (size_t i = 0; i < made->values.size(); ++i) {
      made->names.push_back(Choices.empty() ? built.shown(made->values[i]) : Choices[i]);
    }
  }
  made->row.base = std::move(built);
  return {std::move(made), {}};
}

std::optional<rect> choiceWidget::field() const {
  if (values.empty()) return std::nullopt;
  const rect& box = row.box;
  return rect{box.x, box.y, box.w - 24, box.h};
}

part choiceWidget::hit(double px, double py) const {
  if (!row.box.contains(px, py)) return partNone;
  // The field lies inside the box, so it is tested before the body; in a box 100 wide the left 76
  // units take typing and the rest opens the list.
  if (const auto typed = field(); typed && typed->contains(px, py)) return partValue;
  return partBody;
}

void choiceWidget::enter(Panel& panel) {
  if (values.empty()) {
    panel.openList(*this);
  } else {
    panel.open(*this);
  }
}

void choiceWidget::press(Panel& panel, part where, double, double) {
  if (where == partValue) {
    panel.open(*this);
  } else if (where == partBody) {
    panel.openList(*this);
  }
}

int64_t choiceWidget::entry(double v) const {
  const base& b = row.base;
  if (values.empty()) return b.index(v);
  const double snapped = b.snap(v);
  for (size_t i = 0; i < values.size(); ++i) {
    // Both sides have been snapped, so the tolerance only has to absorb rounding.
    if (std::abs(values[i] - snapped) <= 1e-6) return static_cast<int64_t>(i);
  }
  return -1;
}

int64_t choiceWidget::nearest(double v) const {
  if (const int64_t found = entry(v); found >= 0) return found;
  int64_t best = 0;
  for (size_t i = 1; i < values.size(); ++i) {
    if (std::abs(values[i] - v) < std::abs(values[static_cast<size_t>(best)] - v)) {
      best = static_cast<int64_t>(i);
    }
  }
  return best;
}

int64_t choiceWidget::next(int64_t n, double v) const {
  const int64_t last = static_cast<int64_t>(values.size()) - 1;
  // From an entry the move stops at the ends: with 3 entries, 5 places on from entry 1 gives entry
  // 2.
  if (const int64_t i = entry(v); i >= 0) return std::clamp(i + n, int64_t{0}, last);
  const double snapped = row.base.snap(v);
  int64_t k = 0;
  while (k <= last && values[static_cast<size_t>(k)] < snapped) ++k;
  int64_t result = 0;
  if (n > 0) {
    // Here k is the first entry above v, so it already counts as one step up. With values 0, 0.5
    // and 1 and v at 0.3, k is 1: n = 1 gives entry 1 and n = -1 gives entry 0.
    result = k + n - 1;
  } else if (n < 0) {
    result = k + n;
  } else {
    result = nearest(snapped);
  }
  return result >= 0 && result <= last ? result : -1;
}

double choiceWidget::valueOf(int64_t i) const {
  if (!values.empty()) return values[static_cast<size_t>(i)];
  return static_cast<double>(i) / static_cast<double>(row.base.steps);
}

bool choiceWidget::turn(Panel& panel, double notches) {
  const double v = panel.value(*this);
  if (values.empty()) {
    // Positive notches move up the list, towards lower entries, hence the sign change here and
    // below.
    panel.set(*this, row.base.moved(v, -notches));
    return true;
  }
  const int64_t i = next(static_cast<int64_t>(std::trunc(-notches)), v);
  if (i >= 0) panel.set(*this, values[static_cast<size_t>(i)]);
  return true;
}

bool choiceWidget::toEnd(Panel& panel, bool first) {
  if (values.empty()) return widget::toEnd(panel, first);
  panel.set(*this, first ? values.front() : values.back());
  return true;
}

bool choiceWidget::space(Panel& panel) {
  panel.openList(*this);
  return true;
}

std::string choiceWidget::text(double v) const {
  const int64_t i = entry(v);
  // A value between entries has no name, and the upper bound keeps the index inside names.
  if (i < 0 || i >= count()) return row.base.shown(v);
  return names[static_cast<size_t>(i)];
}

}  // namespace corvan::panelkit
