// The error value and the message formatter.
#include "errors/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "errors/check.h"
#include "errors/format.h"

namespace corvan {
namespace {

// Pins down how errors are compared, wrapped and printed. Identity comes from the New call that
// made an error and travels with its copies, so the tests probe chains with Is against this
// constant instead of comparing texts. The tables further down hold the formatter to exact
// strings, and the last test covers a check that throws.
const Error kFixed = Error::New("bus not found", -3);

TEST(ErrorTest, EmptyIsSuccessAndFixedErrorsCompareByIdentity) {
  Error none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Text(), "");
  EXPECT_TRUE(Is(none, Error{}));
  EXPECT_FALSE(Is(none, kFixed));

  Error copy = kFixed;
  EXPECT_TRUE(copy);
  EXPECT_TRUE(Is(copy, kFixed));
  EXPECT_EQ(copy.Code(), -3);
  // The same text made anew is a different error.
  EXPECT_FALSE(Is(Error::New("bus not found"), kFixed));
}

TEST(ErrorTest, ErrorfWrapsEveryWrappedVerbAndKeepsTheChainTestable) {
  const Error other = Error::New("short read");
  Error inner = Errorf("register class %d: %w", 3, kFixed);
  // The chain is two levels deep: inner brings kFixed along, while other joins at the top. That is
  // why outer matches both and inner does not match other.
  Error outer = Errorf("%s: %w and %w", "set component state", inner, other);
  EXPECT_EQ(outer.Text(), "set component state: register class 3: bus not found and short read");
  EXPECT_TRUE(Is(outer, kFixed));
  EXPECT_TRUE(Is(outer, other));
  EXPECT_FALSE(Is(inner, other));
  // %v of an error prints its text but does not wrap it.
  EXPECT_FALSE(Is(Errorf("%v", kFixed), kFixed));
}

TEST(ErrorTest, JoinSkipsSuccessesAndKeepsMembersTestable) {
  EXPECT_FALSE(Join({Error{}, Error{}}));
  // A lone failure comes back as itself, with no joining wrapper around it.
  EXPECT_TRUE(Join({Error{}, kFixed}).SameAs(kFixed));
  const Error second = Error::New("invalid id");
  Error joined = Join({kFixed, Error{}, second});
  EXPECT_EQ(joined.Text(), "bus not found\ninvalid id");
  EXPECT_TRUE(Is(joined, kFixed));
  EXPECT_TRUE(Is(joined, second));
}

TEST(ErrorTest, DetailIsFoundDownTheChain) {
  struct StreamDetail {
    int result;
  };
  Error detailed = Error::WithDetail("stream read failed", {kFixed}, StreamDetail{2});
  Error wrapped = Errorf("load: %w", detailed);
  // The lookup goes by type: wrapped has no StreamDetail of its own, so the pointer comes from the
  // error it wraps.
  ASSERT_NE(wrapped.Detail<StreamDetail>(), nullptr);
  EXPECT_EQ(wrapped.Detail<StreamDetail>()->result, 2);
  EXPECT_EQ(kFixed.Detail<StreamDetail>(), nullptr);
  EXPECT_TRUE(Is(wrapped, kFixed));
}

TEST(FormatTest, Verbs) {
  struct Case {
    std::string got;
    std::string want;
  };
  // A missing or mistyped argument leaves a marker in the text instead of failing. 0.1f prints as
  // 0.1 because the digits are chosen for a float, not for its widened double value.
  const Case cases[] = {
      {Sprintf("%d|%d|%d", -7, uint64_t{18446744073709551615u}, int16_t{12}),
       "-7|18446744073709551615|12"},
      {Sprintf("%08X|%X|%x", 0x1A2Bu, 0xDEADBEEFu, 255), "00001A2B|DEADBEEF|ff"},
      {Sprintf("%s %v %v", "text", true, 42), "text true 42"},
      {Sprintf("%q", "a\"b\\c\nd\x01\xff é"), "\"a\\\"b\\\\c\\nd\\x01\\xff é\""},
      {Sprintf("%g %g %g %g", 0.1, 1.0, 1000000.0, 123456.0), "0.1 1 1e+06 123456"},
      {Sprintf("%g %g %g", 0.0001, 0.00001, -2.5e-7), "0.0001 1e-05 -2.5e-07"},
      {Sprintf("%v %v", 0.1f, 1e100), "0.1 1e+100"},
      {Sprintf("%g %g %g", std::numeric_limits<double>::infinity(),
               -std::numeric_limits<double>::infinity(), std::nan("")),
       "+Inf -Inf NaN"},
      {Sprintf("100%% %d", 1), "100% 1"},
      {Sprintf("%d %d", 1), "1 %!d(MISSING)"},
      {Sprintf("%d", "x"), "%!d(x)"},
      {Sprintf("%5d|%-3d|", 42, 7), "   42|7  |"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatTest, FloatWithSignificantDigits) {
  struct Case {
    double value;
    int digits;
    const char* want;
  };
  // Exponent form starts when the decimal exponent is below -4 or reaches the digit count: 5000
  // has exponent 3 and stays plain, 12000 has 4 and becomes 1.2e+04. 12345 lies halfway between
  // two four-digit results and goes to the even digit, 1.234e+04.
  const Case cases[] = {
      {500, 4, "500"},
      {33.25, 4, "33.25"},
      {0.5, 4, "0.5"},
      {5000, 4, "5000"},
      {1234.5678, 4, "1235"},
      {12345, 4, "1.234e+04"},
      {12000, 4, "1.2e+04"},
      {0.0001234, 4, "0.0001234"},
      {0.00001234, 4, "1.234e-05"},
      {-2.5, 4, "-2.5"},
      {0, 4, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFloatG(c.value, c.digits, true), c.want) << c.value;
  }
}

TEST(CheckTest, FailedCheckThrowsWithTheCondition) {
  try {
    CORVAN_CHECK(1 + 1 == 3);
    FAIL() << "check did not throw";
  } catch (const CheckFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("1 + 1 == 3"), std::string::npos);
  }
  EXPECT_NO_THROW(CORVAN_CHECK(true));
}

}  // namespace
}  // namespace corvan
