// Declaring parameters: builder steps, validation texts and choice parameters.
#include "framework/param/builder.h"

#include <gtest/gtest.h>

#include <limits>

namespace corvan::param {
namespace {

// Follows a parameter declaration from builder steps to the finished parameter. A step given an
// unusable number records an error and leaves the earlier value in place, while rules that span
// several settings, such as range against step count, are checked at build time. TryBuild returns
// the parameter with the joined errors, Build the parameter alone. Choice presets a builder with
// range, steps, formatter and parser for its options, and later steps can still override the
// range.
TEST(BuilderTest, NewSetsTheDocumentedDefaults) {
  auto parameter = New(7, "Width").Build();
  EXPECT_EQ(parameter->ID, 7u);
  EXPECT_EQ(parameter->Name, "Width");
  EXPECT_EQ(parameter->ShortName, "Width");
  EXPECT_EQ(parameter->Unit, "");
  EXPECT_EQ(parameter->Min, 0);
  EXPECT_EQ(parameter->Max, 1);
  EXPECT_EQ(parameter->StepCount, 0);
  EXPECT_EQ(parameter->Flags, CanAutomate);
  EXPECT_EQ(parameter->UnitID, 0);
  EXPECT_EQ(parameter->DefaultValue, 0);
  auto flagged = New(8, "Bypass").AddFlags(IsBypass).AddFlags(IsHidden).Unit("x").Build();
  EXPECT_EQ(flagged->Flags, CanAutomate | IsBypass | IsHidden);
  EXPECT_EQ(flagged->Unit, "x");
}

TEST(BuilderTest, StepErrorsAreRecordedAndTheBadValueIsNotTaken) {
  auto [parameter, err] = New(1, "Level")
                              .Range(0, 10)
                              .Default(5)
                              .Default(std::numeric_limits<double>::quiet_NaN())
                              .Steps(10)
                              .Steps(-1)
                              .TryBuild();
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(parameter->StepCount, 10);
  // Default takes a plain value and stores it normalized: 5 on the range 0 to 10 becomes 0.5.
  EXPECT_EQ(parameter->DefaultValue, 0.5);  // the earlier, valid default stays
  EXPECT_EQ(err.Text(), "default value NaN: invalid number\nstep count -1: invalid step count");
  EXPECT_TRUE(Is(err, ErrInvalidNumber));
  EXPECT_TRUE(Is(err, ErrInvalidStepCount));
}

TEST(BuilderTest, NaNDefaultFallsBackToNormalizedZero) {
  auto [parameter, err] =
      New(1, "T60").Range(10, 5000).Default(std::numeric_limits<double>::infinity()).TryBuild();
  // There is no earlier default to keep, so plain 0 is used. It lies below the range of 10 to
  // 5000, so the expectation goes through Normalize.
  EXPECT_EQ(parameter->DefaultValue, parameter->Normalize(0));
  EXPECT_EQ(err.Text(), "default value +Inf: invalid number");
}

TEST(BuilderTest, ValidationCollectsEveryProblemInOrder) {
  struct Case {
    Builder builder;
    std::string want;
  };
  // Errors recorded by steps come before the build-time checks: the last case calls Range before
  // Steps, yet its step count error leads. In the Wide case both bounds are finite, but their
  // difference of 2e308 overflows a double to infinity.
  Case cases[] = {
      {New(1, "").Range(0, 1), "parameter name must not be empty"},
      {New(1, "Gain").Range(5, 1),
       "\"Gain\": min 5, max 1: parameter max must be greater than min"},
      {New(1, "Mode").Range(0, 4).Steps(3),
       "\"Mode\": range 0..4 does not span 3 steps: invalid step count"},
      {New(1, "Freq").Range(0, 4).Steps(4).Logarithmic(10),
       "\"Freq\": logarithmic normalization requires a continuous parameter: invalid step count"},
      {New(1, "Wide").Range(-1e308, 1e308).Logarithmic(10),
       "\"Wide\": logarithmic normalization requires a finite range span: parameter max must be "
       "greater than min"},
      {New(1, "Bad").Logarithmic(-2), "logarithmic factor -2: invalid number"},
      {New(1, "").Range(2, 2).Steps(-4),
       "step count -4: invalid step count\nparameter name must not be empty\n\"\": min 2, max 2: "
       "parameter max must be greater than min"},
  };
  for (Case& c : cases) {
    auto [parameter, err] = c.builder.TryBuild();
    EXPECT_NE(parameter, nullptr);
    EXPECT_EQ(err.Text(), c.want);
  }
  // The joined error keeps each member testable.
  auto [unused, joined] = New(1, "").Range(2, 2).TryBuild();
  EXPECT_TRUE(Is(joined, ErrMissingName));
  EXPECT_TRUE(Is(joined, ErrInvalidRange));
  EXPECT_FALSE(Is(joined, ErrInvalidStepCount));
}

TEST(BuilderTest, BuildDiscardsTheErrorButKeepsTheParameter) {
  auto parameter = New(3, "Broken").Range(1, 0).Build();
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(parameter->Name, "Broken");
}

// Values run from 0 to 4 without gaps, so an option's normalized position is its value divided by
// 4: Plate, with value 2, sits at 0.5. Only Hall and Plate carry aliases.
std::vector<ChoiceOption> fiveOptions() {
  return {{0, "Hall", {"big"}},
          {1, "Room", {}},
          {2, "Plate", {"metal", "sheet"}},
          {3, "Spring", {}},
          {4, "Chamber", {}}};
}

TEST(ChoiceTest, IsASteppedListOverTheOptions) {
  auto [choice, err] = Choice(2, "Algorithm", fiveOptions()).TryBuild();
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(choice->Min, 0);
  EXPECT_EQ(choice->Max, 4);
  EXPECT_EQ(choice->StepCount, 4);
  EXPECT_EQ(choice->Flags, CanAutomate | IsList);
  EXPECT_EQ(choice->DefaultValue, 0);
  // Stepped display rounds half away from zero: 0.125 * 4 = 0.5 shows the second option.
  EXPECT_EQ(choice->FormatValue(0.125), "Room");
  EXPECT_EQ(choice->FormatValue(0.5), "Plate");
}

TEST(ChoiceTest, FormatterMatchesExactlyThenTruncates) {
  auto choice = Choice(2, "Algorithm", fiveOptions()).Build();
  // The formatter sees plain values; reach it through a parameter whose range lets it see
  // values between and beyond the options.
  struct Case {
    double normalized;
    std::string want;
  };
  const Case cases[] = {{0.5, "Plate"}, {0, "Hall"}, {1, "Chamber"}};
  for (const Case& c : cases) EXPECT_EQ(choice->FormatValue(c.normalized), c.want);

  // Removing the steps and widening the range lets fractional and out-of-range plain values reach
  // the formatter; a stepped parameter would round to an option first.
  auto wide = Choice(9, "Wide", fiveOptions()).Range(0, 10).Steps(0).Build();
  EXPECT_EQ(wide->FormatValue(0.27), "Plate");   // plain 2.7 truncates to 2
  EXPECT_EQ(wide->FormatValue(0.7), "Unknown");  // plain 7
  EXPECT_EQ(wide->FormatValue(0.2), "Plate");    // plain 2, exact match
  auto below = Choice(9, "Below", fiveOptions()).Range(-3, 4).Steps(0).Build();
  EXPECT_EQ(below->FormatValue(0.0), "Unknown");   // plain -3
  EXPECT_EQ(below->FormatValue(2.5 / 7), "Hall");  // plain -0.5 truncates to 0
}

TEST(ChoiceTest, ParserComparesNamesUntrimmedAndAliasesTrimmedIgnoringCase) {
  auto choice = Choice(2, "Algorithm", fiveOptions()).Build();
  struct Case {
    const char* text;
    double want;
    bool ok;
  };
  // Padded Plate fails because names are compared with their spaces, while padded METAL succeeds
  // through its trimmed alias. Hallway shows that a matching prefix is not enough. A failed parse
  // returns 0, which is also Hall's valid value, so callers must look at the error.
  const Case cases[] = {
      {"Plate", 0.5, true},     {"pLATE", 0.5, true},  {" Plate ", 0, false},
      {"  METAL\t", 0.5, true}, {"sheet", 0.5, true},  {"Big", 0, true},
      {"Chamber", 1, true},     {"Hallway", 0, false}, {"", 0, false},
  };
  for (const Case& c : cases) {
    auto [value, err] = choice->ParseValue(c.text);
    EXPECT_EQ(!err, c.ok) << c.text;
    EXPECT_EQ(value, c.want) << c.text;
  }
  auto [value, err] = choice->ParseValue(" Plate ");
  // The message quotes the input with its own spaces, hence the two after the colon.
  EXPECT_EQ(err.Text(), "unknown option:  Plate ");
  EXPECT_TRUE(Is(err, ErrUnknownOption));
}

// An empty list still yields a parameter, but without the IsList flag, and its text is empty where
// a list with options would show Unknown.
TEST(ChoiceTest, NoOptionsRecordsAnErrorAndFormatsEmpty) {
  auto [choice, err] = Choice(5, "Empty", {}).TryBuild();
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(err.Text(), "\"Empty\": choice parameter requires at least one option");
  EXPECT_TRUE(Is(err, ErrNoOptions));
  EXPECT_EQ(choice->FormatValue(0.3), "");
  EXPECT_EQ(choice->Flags, CanAutomate);
}

}  // namespace
}  // namespace corvan::param
