// The value logic every control shares: snapping, nudging, the value text and parsing what a
// user types, and the errors that stop a layout from being built.
#include <gtest/gtest.h>

#include <cmath>

#include "panelkit/controls/base.h"
#include "panelkit/controls/number_text.h"
#include "panelkit/support/panel_fixture.h"

namespace corvan::panelkit {
namespace {

using testing::reverbParameters;

// numberLength counts the characters of the longest valid number at the start of the text, and 0
// means there is none. A comma works as the decimal separator, so "1,5k" gives 3. An exponent
// counts only when digits follow it: "1e3" gives 3, but "1e" and "3e+" fall back to the 1 before
// the "e". A second separator ends the number, so "1.2.3" also gives 3.
TEST(NumberText, MatchesTheLongestNumberAtTheStart) {
  const struct {
    std::string_view text;
    size_t length;
  } cases[] = {
      {"800 ms", 3}, {"0.8s", 3}, {"1,5k", 3}, {"-2.", 3},     {".5", 2},  {",25x", 3},
      {"+7", 2},     {"1e3", 3},  {"1e", 1},   {"2E-4 Hz", 4}, {"3e+", 1}, {"-", 0},
      {".", 0},      {"k5", 0},   {"", 0},     {"1.2.3", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(numberLength(c.text), c.length) << c.text;
}

// Blanks around the text and between the two parts belong to neither part. Without a leading
// number the whole trimmed text becomes the unit, which lets an entry name such as "NRev" come
// through split intact.
TEST(NumberText, SplitsIntoNumberAndTrimmedUnit) {
  const splitText parts = split("  2.5   kHz ");
  EXPECT_EQ(parts.number, "2.5");
  EXPECT_EQ(parts.unit, "kHz");
  EXPECT_EQ(split(" NRev ").number, "");
  EXPECT_EQ(split(" NRev ").unit, "NRev");
}

// The step count is copied from the parameter, and a null parameter counts as continuous with 0
// steps. Only a raw pointer comes in, so the caller must keep the parameter alive while it uses
// the result.
base baseOver(param::Parameter* p) {
  base b;
  b.param = p;
  b.steps = p ? p->StepCount : 0;
  return b;
}

// With 4 steps the grid is 0.25 wide and halves round up: 0.625 × 4 = 2.5 becomes 3, which is
// 0.75. A continuous value is only clamped to 0..1 and moves by 0.01. Clamping comes before the
// move: -0.1 first becomes 0 and then 0.01, where adding first would end at 0.
TEST(ValueLogic, SnapsAndMovesByStepsOrHundredths) {
  auto continuous = param::New(1, "c").Build();
  auto stepped = param::New(2, "s").Range(0, 4).Steps(4).Build();
  const base smooth = baseOver(continuous.get());
  const base four = baseOver(stepped.get());
  const struct {
    const base& b;
    double v;
    double snapped;
    double movedUp;
  } cases[] = {
      {smooth, 1.3, 1, 1},    {smooth, -0.1, 0, 0.01}, {smooth, 0.5, 0.5, 0.51},
      {four, 0.6, 0.5, 0.75}, {four, 0.625, 0.75, 1},  {four, 0.1, 0, 0.25},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.b.snap(c.v), c.snapped) << c.v;
    EXPECT_DOUBLE_EQ(c.b.moved(c.v, 1), c.movedUp) << c.v;
  }
  // Three steps down from 0.5 would be -0.25, so the result stops at 0.
  EXPECT_DOUBLE_EQ(four.moved(0.5, -3), 0);
}

// The formatter gives its own unit above 5 and a bare, padded number below. At 1 the plain value
// is 10 and the text already ends in "s", so nothing is added; at 0 the blanks go and the unit is
// appended.
TEST(ValueLogic, ShowsTheUnitOnce) {
  auto seconds = param::New(1, "Time")
                     .Range(0, 10)
                     .Unit("s")
                     .Formatter([](double plain) { return plain > 5 ? "2.50 s" : " 2.50 "; }, {})
                     .Build();
  const base b = baseOver(seconds.get());
  EXPECT_EQ(b.shown(1), "2.50 s");
  EXPECT_EQ(b.shown(0), "2.50 s");
  EXPECT_EQ(b.editable(0), "2.50");
}

// Results are clamped to the parameter's range, not rejected: "9 s" is 9000 ms and ends at 5000,
// and "1,5" is 1.5 ms and ends at 10. Unit case is ignored for "800MS" and "2.5 KHZ", yet "0.8 S"
// is refused. A list parameter takes an entry's name or its plain number.
TEST(ValueLogic, ParsesWhatAUserTypes) {
  auto registry = reverbParameters();
  auto hertz = param::New(9, "Cut").Range(20, 20000).Unit("Hz").Build();
  const base t60 = baseOver(registry->Get(testing::t60ID));
  const base mix = baseOver(registry->Get(testing::mixID));
  const base algorithm = baseOver(registry->Get(testing::algorithmID));
  const base cut = baseOver(hertz.get());
  const double t60Value = t60.param->Normalize(500);
  const struct {
    const base& b;
    std::string_view text;
    double plain;  // NaN: rejected
  } cases[] = {
      {t60, "0.8 s", 800},    {t60, "800 ms", 800},     {t60, "800", 800},
      {t60, " 800MS ", 800},  {t60, "1,5", 10},         {t60, "2e3", 2000},
      {t60, "1", 10},         {t60, "9 s", 5000},       {t60, "12 dB", NAN},
      {t60, "0.8 S", NAN},    {t60, "inf", NAN},        {t60, "NaN", NAN},
      {t60, "fast", NAN},     {mix, "30 %", 30},        {mix, "30%", 30},
      {mix, "45.5", 45.5},    {cut, "1,5k", 1500},      {cut, "2.5 kHz", 2500},
      {cut, "2.5 KHZ", 2500}, {cut, "3 k", 3000},       {algorithm, "PRCRev", 2},
      {algorithm, "3", 3},    {algorithm, "Hall", NAN},
  };
  for (const auto& c : cases) {
    // The second argument is the current normalized value: 500 ms for the T60 rows and 0 for the
    // rest.
    const std::optional<double> got = c.b.parse(c.text, c.b.param == t60.param ? t60Value : 0);
    // NaN equals nothing, itself included, so the marker for a rejected text has to be found with
    // isnan.
    if (std::isnan(c.plain)) {
      EXPECT_FALSE(got.has_value()) << c.text;
    } else {
      ASSERT_TRUE(got.has_value()) << c.text;
      // parse returns a normalized value, so it is turned back to plain units before comparing,
      // with room for rounding on the way.
      EXPECT_NEAR(c.b.param->Denormalize(*got), c.plain, 1e-9) << c.text;
    }
  }
}

// The function returns a plain value and whether it accepted the text: 50 on the mix becomes 0.5.
// An infinite value is refused even when the function reports success. "50" fails too, because a
// refusal does not fall back to the built-in parser.
TEST(ValueLogic, ParseFunctionReplacesTheParser) {
  auto registry = reverbParameters();
  base b = baseOver(registry->Get(testing::mixID));
  b.common.Parse = [](std::string_view text) -> std::pair<double, bool> {
    if (text == "half") return {50, true};
    if (text == "huge") return {INFINITY, true};
    return {0, false};
  };
  ASSERT_TRUE(b.parse("half", 0).has_value());
  EXPECT_DOUBLE_EQ(*b.parse("half", 0), 0.5);
  EXPECT_FALSE(b.parse("huge", 0).has_value());
  EXPECT_FALSE(b.parse("50", 0).has_value());
}

// keep returns true when it has stored the value somewhere other than the host's parameter. An
// Edit function takes precedence over Local, which is why the local parameter stays at 0.25 after
// 0.75 is kept.
TEST(ValueLogic, KeepsLocalAndEditedValuesAway) {
  auto local = param::New(5, "Zoom").Build();
  base b = baseOver(local.get());
  b.common.Local = local;
  EXPECT_TRUE(b.keep(0.25));
  EXPECT_DOUBLE_EQ(local->GetNormalized(), 0.25);
  // -1 lies outside the normalized range, so a call that never came cannot pass for a real value.
  double edited = -1;
  b.common.Edit = [&](double v) { edited = v; };
  EXPECT_TRUE(b.keep(0.75));
  EXPECT_DOUBLE_EQ(edited, 0.75);
  EXPECT_DOUBLE_EQ(local->GetNormalized(), 0.25);
  // This base has neither Local nor Edit set, so keep has nowhere to put the value and returns
  // false.
  EXPECT_FALSE(baseOver(local.get()).keep(0.5));
}

// The Enabled function can only switch a writable parameter off; it cannot switch a read-only one
// on.
TEST(ValueLogic, EnabledFollowsReadOnlyThenTheFunction) {
  auto writable = param::New(1, "w").Build();
  auto readOnly = param::New(2, "r").AddFlags(param::IsReadOnly).Build();
  base b = baseOver(writable.get());
  EXPECT_TRUE(b.enabled());
  b.common.Enabled = [] { return false; };
  EXPECT_FALSE(b.enabled());
  base r = baseOver(readOnly.get());
  r.common.Enabled = [] { return true; };
  EXPECT_FALSE(r.enabled());
}

}  // namespace
}  // namespace corvan::panelkit
