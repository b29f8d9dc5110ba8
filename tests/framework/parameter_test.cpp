// Parameter values, normalization and text conversion.
#include "framework/param/parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/param/builder.h"
#include "framework/param/smoother.h"

namespace corvan::param {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ParameterTest, SetNormalizedClampsAndIgnoresNonFinite) {
  auto parameter = New(1, "Mix").Build();
  struct Case {
    double set;
    double want;
  };
  // Finite values outside 0..1 are clamped, but non-finite ones are dropped. The 0 wanted for
  // +infinity is the reset value from the loop; clamping would have given 1.
  const Case cases[] = {{0.25, 0.25}, {1.5, 1}, {-0.2, 0}, {kNaN, 0}, {kInf, 0}, {-kInf, 0}};
  for (const Case& c : cases) {
    parameter->SetNormalized(0.0);
    parameter->SetNormalized(c.set);
    EXPECT_EQ(parameter->GetNormalized(), c.want) << c.set;
  }
  // Starting from 0.75 separates "ignored" from "set to 0", which the table above cannot do for
  // NaN.
  parameter->SetNormalized(0.75);
  parameter->SetNormalized(kNaN);
  parameter->SetNormalized(kInf);
  EXPECT_EQ(parameter->GetNormalized(), 0.75);
  parameter->SetPlain(kNaN);
  EXPECT_EQ(parameter->GetNormalized(), 0.75);
}

TEST(ParameterTest, ContinuousMappingAtTheBoundaries) {
  // The span is 4990, so the default 500 normalizes to (500 - 10) / 4990, and 0.5 maps back to 10
  // + 2495 = 2505.
  auto t60 = New(0, "T60").Range(10, 5000).Default(500).Build();
  EXPECT_EQ(t60->Normalize(500), 490.0 / 4990.0);
  EXPECT_EQ(t60->Normalize(20000), 1);
  EXPECT_EQ(t60->Normalize(-3), 0);
  // NaN has no place in the range, so both directions fall back to the lower end: 0 normalized, 10
  // plain.
  EXPECT_EQ(t60->Normalize(kNaN), 0);
  EXPECT_EQ(t60->Denormalize(kNaN), 10);
  EXPECT_EQ(t60->Denormalize(0), 10);
  EXPECT_EQ(t60->Denormalize(1), 5000);
  EXPECT_EQ(t60->Denormalize(2), 5000);
  EXPECT_EQ(t60->Denormalize(0.5), 2505);
  // The default is stored normalized and is the starting value.
  EXPECT_EQ(t60->DefaultValue, 490.0 / 4990.0);
  EXPECT_EQ(t60->GetNormalized(), 490.0 / 4990.0);
  EXPECT_EQ(t60->GetPlain(), 500);
  t60->SetPlain(2505);
  EXPECT_EQ(t60->GetNormalized(), 0.5);
}

TEST(ParameterTest, EmptyRangeNormalizesToZero) {
  // TryBuild hands back a usable parameter along with the error. With a span of 0 the usual
  // division would be 0 / 0, so Normalize has to give 0 for any input, even 100.
  auto [flat, err] = New(4, "Flat").Range(3, 3).TryBuild();
  EXPECT_EQ(flat->Normalize(3), 0);
  EXPECT_EQ(flat->Normalize(100), 0);
  EXPECT_EQ(err.Text(), "\"Flat\": min 3, max 3: parameter max must be greater than min");
  EXPECT_TRUE(Is(err, ErrInvalidRange));
}

TEST(ParameterTest, SteppedMappingRoundsHalvesAwayFromZero) {
  // Four steps over 0..4 make five positions, 0.25 apart on the normalized scale.
  auto stepped = New(2, "Steps").Range(0, 4).Steps(4).Build();
  EXPECT_EQ(stepped->Denormalize(0.375), 2);  // 1.5 rounds up
  EXPECT_EQ(stepped->Denormalize(0.3), 1);    // 1.2
  EXPECT_EQ(stepped->Denormalize(0.625), 3);  // 2.5 rounds up
  EXPECT_EQ(stepped->Normalize(2), 0.5);
  EXPECT_EQ(stepped->Normalize(1.5), 0.375);  // between steps, not rounded
  EXPECT_EQ(stepped->Normalize(9), 1);
  EXPECT_EQ(stepped->FormatValue(0.5), "2");

  auto three = New(3, "Three").Range(0, 3).Steps(3).Build();
  // 0.5 * 3 is 1.5, which rounds up to 2.
  EXPECT_EQ(three->Denormalize(0.5), 2);

  // The stepped result is offset by Min but not clamped to Max.
  auto offset = New(5, "Offset").Range(-2, 2).Steps(4).Build();
  // 0.125 * 4 steps is 0.5, rounded to 1, and -2 + 1 is -1. The way back is (-1 + 2) / 4 = 0.25.
  EXPECT_EQ(offset->Denormalize(0.125), -1);  // 0.5 rounds to 1
  EXPECT_EQ(offset->Normalize(-1), 0.25);
}

TEST(ParameterTest, LogarithmicMappingIsConsistentAndExactAtTheEnds) {
  // With a curve of 999 the midpoint lands near 632 instead of 10010: sqrt(1000) is about 31.62,
  // and 20 + 19980 * 30.62 / 999 is about 632.5.
  auto [frequency, err] = New(6, "Frequency").Range(20, 20000).Logarithmic(999).TryBuild();
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(frequency->LogarithmicScale(), std::log1p(999.0));
  EXPECT_EQ(frequency->Denormalize(0), 20);
  EXPECT_EQ(frequency->Denormalize(1), 20000);
  EXPECT_EQ(frequency->Normalize(20), 0);
  EXPECT_EQ(frequency->Normalize(20000), 1);
  // Halfway on the normalized scale is far below halfway in plain terms.
  EXPECT_NEAR(frequency->Denormalize(0.5), 20 + 19980 * (std::sqrt(1000.0) - 1) / 999, 1e-9);
  for (double plain : {25.0, 100.0, 1000.0, 12345.0, 19999.0}) {
    // The tolerance grows with the value, so the round trip is held to the same relative precision
    // at 25 as at 19999.
    EXPECT_NEAR(frequency->Denormalize(frequency->Normalize(plain)), plain, 1e-9 * plain);
  }
  // Just below 1 the curve is computed in floating point, and rounding must not carry the result
  // past the maximum.
  EXPECT_LE(frequency->Denormalize(std::nextafter(1.0, 0.0)), 20000);
}

TEST(ParameterTest, FormatsTwoDecimalsOrNoneAndUsesCustomFormatter) {
  auto plain = New(1, "Level").Build();
  EXPECT_EQ(plain->FormatValue(0.5), "0.50");
  EXPECT_EQ(plain->FormatValue(0.125), "0.12");  // exact binary 0.125, round half to even
  // The formatter receives the plain value, not the normalized one: 0.5 of 0..10 reaches it as 5.
  auto custom =
      New(2, "Gain")
          .Range(0, 10)
          .Formatter([](double value) { return std::to_string(int(value)) + " dB"; }, nullptr)
          .Build();
  EXPECT_EQ(custom->FormatValue(0.5), "5 dB");
}

TEST(ParameterTest, ParseValueNeedsTheWholeTextToBeANumber) {
  auto mix = New(1, "Mix").Range(0, 100).Build();
  struct Case {
    const char* text;
    double want;
    bool ok;
  };
  // Results are normalized over 0..100, so "50" gives 0.5. A number outside the range parses and
  // is clamped ("-5" to 0, "1000" to 1), while "1e999" does not fit a double and is refused like
  // text that is no number.
  const Case cases[] = {
      {"50", 0.5, true},   {"2.5e1", 0.25, true}, {"+25", 0.25, true}, {"-5", 0, true},
      {"1000", 1, true},   {" 50", 0, false},     {"50 ", 0, false},   {"50%", 0, false},
      {"", 0, false},      {"abc", 0, false},     {"+-5", 0, false},   {"++5", 0, false},
      {"1e999", 0, false},
  };
  for (const Case& c : cases) {
    auto [value, err] = mix->ParseValue(c.text);
    EXPECT_EQ(!err, c.ok) << c.text;
    // The value is checked on failure too: a refused text has to come with 0.
    EXPECT_EQ(value, c.want) << c.text;
    if (!c.ok) {
      EXPECT_TRUE(Is(err, ErrInvalidNumber)) << c.text;
    }
  }
}

TEST(ParameterTest, ParseValueUsesTheCustomParser) {
  const Error refused = Error::New("refused");
  auto custom = New(1, "Custom")
                    .Range(0, 10)
                    .Formatter(nullptr,
                               [&](std::string_view text) -> Result<double> {
                                 // The parser returns a plain value, which ParseValue then
                                 // normalizes: 10 of 0..10 becomes 1.
                                 if (text == "max") return {10, {}};
                                 // The 3 would normalize to 0.3. Returning it beside the error
                                 // lets the test show that the value is discarded and 0 comes
                                 // back.
                                 return {3, refused};
                               })
                    .Build();
  EXPECT_EQ(custom->ParseValue("max").value, 1);
  auto [value, err] = custom->ParseValue("5");
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(err.SameAs(refused));
}

TEST(SmootherTest, SetTargetIgnoresSmallChangesAndRaisesTheFlagAfterTheTarget) {
  // A ramp takes 4 calls of Next(), and a change of less than 0.5 is not taken up. From 0 to 2
  // each step is therefore 2 / 4 = 0.5.
  Smoother smoother(LinearSmoothing, 4, 0.5);
  smoother.SetTarget(0.2);  // below the threshold of a change from 0
  EXPECT_FALSE(smoother.IsSmoothing());
  EXPECT_EQ(smoother.Target(), 0);
  smoother.SetTarget(kNaN);
  EXPECT_FALSE(smoother.IsSmoothing());
  smoother.SetTarget(2);
  EXPECT_TRUE(smoother.IsSmoothing());
  EXPECT_EQ(smoother.Target(), 2);
  // A linear ramp of 4 steps.
  EXPECT_EQ(smoother.Next(), 0.5);
  EXPECT_EQ(smoother.Next(), 1);
  EXPECT_EQ(smoother.Next(), 1.5);
  EXPECT_EQ(smoother.Next(), 2);
  // A fifth call, past the end of the ramp, stays on the target instead of overshooting to 2.5.
  EXPECT_EQ(smoother.Next(), 2);
}

TEST(SmootherTest, AttachedSmootherIsFedThePlainValue) {
  auto t60 = New(0, "T60").Range(10, 5000).Build();
  Smoother smoother(ExponentialSmoothing, 0.5, 0);
  t60->AttachSmoother(&smoother);
  t60->SetNormalized(1);
  EXPECT_EQ(smoother.Target(), 5000);
  // A rejected value must not reach the smoother either, so its target stays at 5000.
  t60->SetNormalized(kNaN);
  EXPECT_EQ(smoother.Target(), 5000);
  // The parameter was given the address of a local that is destroyed before the parameter is, so
  // it is detached first.
  t60->AttachSmoother(nullptr);
}

}  // namespace
}  // namespace corvan::param
