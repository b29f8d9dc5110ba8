// Building controls from a layout: defaults, geometry, hit tests, entries, and the errors that
// stop a panel from being made.
#include <gtest/gtest.h>

#include <cmath>

#include "panelkit/canvas/text_width.h"
#include "panelkit/controls/buttons.h"
#include "panelkit/controls/choice.h"
#include "panelkit/controls/dial.h"
#include "panelkit/support/panel_fixture.h"

namespace corvan::panelkit {
namespace {

using namespace testing;

// Builds single controls over a parameter registry and checks what comes out: error texts, field
// rectangles, hit parts, end texts and list entries. Construction has two stages, newBase, which
// resolves the control against the registry, and the control's own build, which turns that base
// into a widget. Either stage can fail, and this helper returns the first error with a null
// widget. The tests then cast the widget to its concrete kind where they need members that the
// widget interface lacks.
Result<std::unique_ptr<widget>> buildOver(const std::shared_ptr<param::Registry>& registry,
                                          const Control& control) {
  auto [built, err] = newBase(control, RegistrySource(registry), "Test");
  if (err) return {nullptr, err};
  return control.build(std::move(built));
}

TEST(ControlBuild, ReportsLayoutErrors) {
  auto registry = reverbParameters();
  // An extra parameter with a range of 0 to 1, used at the end for a step that does divide its
  // range.
  auto quarter = param::New(7, "Quarter").Range(0, 1).Build();
  EXPECT_FALSE(registry->Add({quarter}));

  Dial missing;
  missing.Common.ID = 42;
  Dial badStep;
  badStep.Common.ID = t60ID;
  badStep.Common.Step = 3;
  Dial placeOnly;
  placeOnly.Common.ID = mixID;
  placeOnly.Place = [](double v) { return v; };
  Choice noChoices;
  noChoices.Common.ID = mixID;
  Choice mismatch;
  mismatch.Common.ID = t60ID;
  mismatch.Values = {10, 20};
  mismatch.Choices = {"a", "b", "c"};
  Choice flat;
  flat.Common.ID = t60ID;
  // Equal neighbours are enough for the error: the values must rise strictly.
  flat.Values = {10, 10};

  const struct {
    // References let one table hold different kinds of control without slicing them, so build
    // still runs the version of each kind. The controls are locals declared above and outlive the
    // table.
    const Control& control;
    std::string_view message;
  } cases[] = {
      {missing, "panelkit: \"Test\" has no parameter 42"},
      {badStep, "panelkit: the step 3 does not divide the range of \"T60\""},
      {placeOnly, "panelkit: the dial of \"Mix\" needs both Place and At"},
      {noChoices, "panelkit: parameter \"Mix\" has no choices"},
      {mismatch, "panelkit: \"T60\" has 3 names for 2 values"},
      {flat, "panelkit: the values of \"T60\" do not rise"},
  };
  for (const auto& c : cases) {
    auto [built, err] = newBase(c.control, RegistrySource(registry), "Test");
    // build runs only when newBase succeeded, so a case passes whichever of the two stages reports
    // its message.
    if (!err) err = c.control.build(std::move(built)).err;
    EXPECT_EQ(err.Text(), c.message);
  }

  Dial quarterSteps;
  quarterSteps.Common.ID = 7;
  quarterSteps.Common.Step = 0.25;
  auto [built, err] = newBase(quarterSteps, RegistrySource(registry), "Test");
  ASSERT_FALSE(err);
  // The range 0 to 1 cut into steps of 0.25 gives 1 / 0.25 = 4 steps, counting intervals and not
  // positions.
  EXPECT_EQ(built.steps, 4);
}

TEST(ControlBuild, DialDefaultsAndGeometry) {
  auto registry = reverbParameters();
  Dial wide;
  wide.Common.ID = t60ID;
  wide.X = 100;
  wide.Y = 80;
  wide.Radius = 30;
  Dial small = wide;
  small.Radius = 10;
  small.ValueY = 130;
  auto [w, err] = buildOver(registry, wide);
  ASSERT_FALSE(err);
  // A cast to a reference throws when the widget is of another kind, so a wrong type fails the
  // test here instead of yielding a null pointer.
  const auto& d = dynamic_cast<const dialWidget&>(*w);
  // The field is centred on the dial's x, 62 + 76 / 2 = 100, and on y = 80 + 30 + 14 = 124, the
  // same offset below the ring that paintDial uses.
  EXPECT_EQ(d.valueField(), (rect{62, 114, 76, 20}));
  auto [s, smallErr] = buildOver(registry, small);
  ASSERT_FALSE(smallErr);
  // An explicit ValueY replaces the offset from the radius: the field is centred on 130, from 120
  // to 140.
  EXPECT_EQ(dynamic_cast<const dialWidget&>(*s).valueField(), (rect{72, 120, 56, 20}));

  // The body reaches 4 beyond the radius of 30, edge included, so x = 134 hits and 134.5 misses.
  // The value field covers x from 62 and y from 114 to 134, which puts (63, 133) just inside and
  // (61, 124) just outside.
  const struct {
    double x, y;
    part expected;
  } hits[] = {{100, 80, partBody},   {134, 80, partBody},  {134.5, 80, partNone},
              {100, 124, partValue}, {63, 133, partValue}, {61, 124, partNone}};
  for (const auto& h : hits) EXPECT_EQ(w->hit(h.x, h.y), h.expected) << h.x << "," << h.y;
}

TEST(ControlBuild, DialEndTextsCentreUnderTheSweepOrMoveBesideTheRing) {
  auto registry = reverbParameters();
  Dial lowOnly;
  lowOnly.Common.ID = mixID;
  lowOnly.X = 100;
  lowOnly.Y = 100;
  lowOnly.Radius = 40;
  lowOnly.ValueY = 200;  // clear of the end texts
  lowOnly.Low = "0";
  auto [w, err] = buildOver(registry, lowOnly);
  ASSERT_FALSE(err);
  const auto [low, high] = dynamic_cast<const dialWidget&>(*w).ends();
  EXPECT_EQ(low.align, alignCenter);
  // The low text is centred under the start of the sweep: at 135° the ring's point lies 40 × √2 /
  // 2, about 28.28, left of the centre.
  EXPECT_DOUBLE_EQ(low.x, 100 - 40 * std::sqrt(2.0) / 2);
  EXPECT_DOUBLE_EQ(low.baseline, 154.5);
  EXPECT_TRUE(high.text.empty());

  // At the default radius the centred texts would overlap the value field.
  Dial both = lowOnly;
  // Zero asks for the default in both fields: a radius of 24, and a value field placed from that
  // radius.
  both.Radius = 0;
  both.ValueY = 0;
  both.High = "100";
  auto [b, bothErr] = buildOver(registry, both);
  ASSERT_FALSE(bothErr);
  const auto [left, right] = dynamic_cast<const dialWidget&>(*b).ends();
  const double e = 24 * std::sqrt(2.0) / 2;
  const double baseline = 100 + e + 2.65;
  // Half the chord of a circle of radius 29.5, the focus ring's outer edge, at the height 7.5
  // above the baseline, plus a gap of 1.5. Here the baseline is about 119.62, the height 12.12
  // below the centre, and d about 26.9 + 1.5 = 28.4, so the texts clear the ring on both sides.
  const double d = std::sqrt(29.5 * 29.5 - (baseline - 7.5 - 100) * (baseline - 7.5 - 100)) + 1.5;
  EXPECT_EQ(left.align, alignRight);
  EXPECT_DOUBLE_EQ(left.x, 100 - d);
  EXPECT_DOUBLE_EQ(left.box.x + left.box.w, 100 - d);
  EXPECT_EQ(right.align, alignLeft);
  EXPECT_DOUBLE_EQ(right.box.x, 100 + d);
  EXPECT_DOUBLE_EQ(right.baseline, baseline);
  EXPECT_DOUBLE_EQ(right.box.w, textWidth(10, false, "100"));
}

TEST(ControlBuild, ChoiceEntriesComeFromNamesValuesOrSteps) {
  auto registry = reverbParameters();
  auto stepped = param::New(8, "Mode").Range(0, 4).Steps(4).Unit("x").Build();
  EXPECT_FALSE(registry->Add({stepped}));
  Choice steps = *choiceOf(8, 0, 0, 100);
  auto [s, err] = buildOver(registry, steps);
  ASSERT_FALSE(err);
  const auto& fromSteps = dynamic_cast<const choiceWidget&>(*s);
  // Four steps make five entries, as both ends of the range count.
  EXPECT_EQ(fromSteps.names, (std::vector<std::string>{"0 x", "1 x", "2 x", "3 x", "4 x"}));
  EXPECT_FALSE(fromSteps.field());

  Choice named = *choiceOf(mixID, 10, 20, 100);
  named.Choices = {"dry", "half", "wet"};
  auto [n, namedErr] = buildOver(registry, named);
  ASSERT_FALSE(namedErr);
  // Three names spread evenly over the range give two steps, so 0.5 falls on the middle name.
  EXPECT_EQ(n->data().steps, 2);
  EXPECT_EQ(dynamic_cast<const choiceWidget&>(*n).text(0.5), "half");

  Choice valued = *choiceOf(mixID, 10, 20, 100);
  valued.Values = {0, 25, 50, 100};
  auto [v, valuedErr] = buildOver(registry, valued);
  ASSERT_FALSE(valuedErr);
  const auto& c = dynamic_cast<const choiceWidget&>(*v);
  EXPECT_EQ(c.names, (std::vector<std::string>{"0 %", "25 %", "50 %", "100 %"}));
  EXPECT_EQ(v->data().stops, 3);
  // The field takes 76 of the 100 units and leaves 24 on the right for the rest of the body. Its
  // right edge is exclusive: 85 is still the field, 86 is body, and 110 is outside the control.
  EXPECT_EQ(c.field(), (rect{10, 20, 76, 24}));
  EXPECT_EQ(v->hit(85, 30), partValue);
  EXPECT_EQ(v->hit(86, 30), partBody);
  EXPECT_EQ(v->hit(110, 30), partNone);
  // 0.3 is on no entry, so the text is the parameter's own wording of the value and not the
  // nearest name.
  EXPECT_EQ(c.text(0.3), "30 %");
}

TEST(ControlBuild, ChoiceEntryArithmeticBetweenEntries) {
  auto registry = reverbParameters();
  Choice valued = *choiceOf(mixID, 0, 0, 100);
  valued.Values = {0, 25, 50, 100};
  auto [v, err] = buildOver(registry, valued);
  ASSERT_FALSE(err);
  const auto& c = dynamic_cast<const choiceWidget&>(*v);
  const struct {
    double v;
    // `entry` is −1 when the value is on no entry. `on`, `back` and `still` are what next returns
    // for moves of 1, −1 and 0.
    int64_t entry, nearest, on, back, still;
  } cases[] = {
      // 0.3 lies between entries 1 and 2: one on is 2, one back is 1.
      {0.3, -1, 1, 2, 1, 1},
      {0.25, 1, 1, 2, 0, 1},
      {1.0, 3, 3, 3, 2, 3},
      {0.9, -1, 3, 3, 2, 3},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(c.entry(k.v), k.entry) << k.v;
    EXPECT_EQ(c.nearest(k.v), k.nearest) << k.v;
    EXPECT_EQ(c.next(1, k.v), k.on) << k.v;
    EXPECT_EQ(c.next(-1, k.v), k.back) << k.v;
    EXPECT_EQ(c.next(0, k.v), k.still) << k.v;
  }
  EXPECT_EQ(c.next(-1, 0.1), 0);
  // From 0.1, between entries 0 and 1, the first step back reaches 0 and the second −1, so a
  // caller can get an index below the list.
  EXPECT_EQ(c.next(-2, 0.1), -1);
}

TEST(ControlBuild, NumberFieldParts) {
  auto registry = reverbParameters();
  NumberField plain;
  plain.Common.ID = mixID;
  plain.X = 0;
  plain.Y = 0;
  plain.W = 100;
  NumberField stacked = plain;
  stacked.Stacked = 16;
  auto [p, err] = buildOver(registry, plain);
  auto [s, stackedErr] = buildOver(registry, stacked);
  ASSERT_FALSE(err);
  ASSERT_FALSE(stackedErr);
  // The side buttons are 24 wide each, leaving 100 − 48 = 52 for the field. Stacked buttons share
  // one column of 16 on the right, leaving 84.
  EXPECT_EQ(p->field(), (rect{24, 0, 52, 24}));
  EXPECT_EQ(s->field(), (rect{0, 0, 84, 24}));
  const struct {
    const widget& w;
    double x, y;
    part expected;
  } hits[] = {{*p, 23.9, 5, partMinus}, {*p, 24, 5, partValue}, {*p, 76, 5, partPlus},
              {*p, 100, 5, partNone},   {*s, 83, 5, partValue}, {*s, 90, 11, partPlus},
              {*s, 90, 12, partMinus}};
  for (const auto& h : hits) EXPECT_EQ(h.w.hit(h.x, h.y), h.expected) << h.x << "," << h.y;
}

}  // namespace
}  // namespace corvan::panelkit
