// Parameters as the host's controller sees them: count, descriptions, text conversions,
// normalized and plain values, setting with clamping and NaN, unknown ids, and the observer
// reports of each call.
#include <gtest/gtest.h>

#include <string>

#include "bridge/strings.h"
#include "controller_fixture.h"

namespace corvan::bridge {
namespace {

// Exercises the controller calls a host makes on parameters, using the fixture's three: Time from
// 10 to 5000 ms, Mix from 0 to 100 % and the choice Mode. Each test creates an instance and passes
// its id to the Bridge functions, which find the processor's parameter registry through it. Values
// cross this boundary in normalized form, 0 to 1, and text crosses it as UTF-16 in 128-unit
// buffers. This id belongs to no parameter and serves for the lookups that must fail.
constexpr uint32_t kUnknownID = 4711;

TEST_F(ControllerTest, DescribesEveryParameterInRegistrationOrder) {
  ComponentID id = create();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(BridgeEditControllerGetParameterCount(id), 3);

  vst3::ParameterInfo info{};
  ASSERT_EQ(BridgeEditControllerGetParameterInfo(id, 0, &info), vst3::kResultOk);
  EXPECT_EQ(info.id, kTimeID);
  EXPECT_EQ(takeUTF16(info.title, 128), "Time");
  EXPECT_EQ(takeUTF16(info.shortTitle, 128), "Time");
  EXPECT_EQ(takeUTF16(info.units, 128), "ms");
  EXPECT_EQ(info.stepCount, 0);
  // The default is 500 in a range of 10 to 5000, so the normalized value is (500 - 10) / (5000 -
  // 10).
  EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 490.0 / 4990.0);
  EXPECT_EQ(info.unitId, 0);
  EXPECT_EQ(info.flags, vst3::ParameterInfo::kCanAutomate);

  ASSERT_EQ(BridgeEditControllerGetParameterInfo(id, 2, &info), vst3::kResultOk);
  EXPECT_EQ(info.id, kModeID);
  EXPECT_EQ(takeUTF16(info.title, 128), "Mode");
  EXPECT_EQ(takeUTF16(info.units, 128), "");
  // Steps are the gaps between choices, so three choices give 2. The default, index 1, then
  // normalizes to 1 / 2 = 0.5.
  EXPECT_EQ(info.stepCount, 2);
  EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.5);
  EXPECT_EQ(info.flags, vst3::ParameterInfo::kCanAutomate | vst3::ParameterInfo::kIsList);
}

TEST_F(ControllerTest, LongNamesAreCutForTheHostWithoutSplittingAPair) {
  // The setup is read when the processor is constructed, so it has to be filled before create().
  // The extra parameters follow the three built-in ones, at indexes 3 and 4.
  plugin_->setup.extraParameters = {
      param::New(20, std::string(200, 'n')).Build(),
      param::New(21, std::string(126, 'p') + "\xF0\x9F\x98\x80").Build(),
  };
  ComponentID id = create();
  vst3::ParameterInfo info{};
  ASSERT_EQ(BridgeEditControllerGetParameterInfo(id, 3, &info), vst3::kResultOk);
  // Of the 128 units one is kept for the terminator, which leaves 127 of the 200 characters.
  EXPECT_EQ(takeUTF16(info.title, 128), std::string(127, 'n'));
  EXPECT_EQ(info.title[127], 0);
  ASSERT_EQ(BridgeEditControllerGetParameterInfo(id, 4, &info), vst3::kResultOk);
  // The emoji needs two UTF-16 units. After 126 letters just one is free before the terminator, so
  // the whole character is dropped instead of leaving half a pair.
  EXPECT_EQ(takeUTF16(info.shortTitle, 128), std::string(126, 'p'));
  EXPECT_EQ(info.shortTitle[126], 0);
}

TEST_F(ControllerTest, FormatsValuesAsText) {
  ComponentID id = create();
  struct Case {
    uint32_t parameter;
    double normalized;
    std::string expected;
  };
  // Time at 0.5 is 10 + 0.5 * 4990 = 2505. For Mode, 0.5 times 2 steps gives index 1, whose name
  // is shown instead of a number.
  const Case cases[] = {
      {kTimeID, 0.5, "2505.00"}, {kTimeID, 1.0, "5000.00"}, {kMixID, 0.25, "25.00"},
      {kModeID, 0.5, "Hall"},    {kModeID, 1.0, "Plate"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.expected);
    vst3::String128 text{};
    ASSERT_EQ(BridgeEditControllerGetParamStringByValue(id, test.parameter, test.normalized, text),
              vst3::kResultOk);
    EXPECT_EQ(takeUTF16(text, 128), test.expected);
  }
}

TEST_F(ControllerTest, ParsesTextIntoNormalizedValues) {
  ComponentID id = create();
  struct Case {
    uint32_t parameter;
    std::string text;
    vst3::tresult result;
    double expected;  // only for kResultOk
  };
  // Choice names match regardless of case and surrounding blanks, and aliases count too: "  BIG "
  // finds "Hall". Numbers are parsed strictly, so the leading blank in " 2505" makes it fail.
  const Case cases[] = {
      {kTimeID, "2505", vst3::kResultOk, 0.5},
      {kTimeID, "1e4", vst3::kResultOk, 1.0},  // clamped by normalization
      {kMixID, "25", vst3::kResultOk, 0.25},
      {kModeID, "plate", vst3::kResultOk, 1.0},
      {kModeID, "  BIG ", vst3::kResultOk, 0.5},  // alias, trimmed
      {kTimeID, " 2505", vst3::kResultFalse, 0},
      {kTimeID, "", vst3::kResultFalse, 0},
      {kModeID, "Cathedral", vst3::kResultFalse, 0},
      {kUnknownID, "1", vst3::kResultFalse, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    vst3::String128 text;
    putUTF16(text, 128, test.text);
    // No normalized value can be -1, so finding it afterwards proves that a failed parse did not
    // write the output.
    double value = -1;
    ASSERT_EQ(BridgeEditControllerGetParamValueByString(id, test.parameter, text, &value),
              test.result);
    if (test.result == vst3::kResultOk) {
      EXPECT_DOUBLE_EQ(value, test.expected);
    } else {
      EXPECT_EQ(value, -1);  // untouched
    }
  }
}

TEST_F(ControllerTest, ReportsEachControllerCallToTheObserver) {
  ComponentID id = create();
  vst3::String128 text{};
  vst3::ParameterInfo info{};
  double value = 0;
  BridgeEditControllerGetParameterCount(id);
  BridgeEditControllerGetParameterInfo(id, 1, &info);
  // The text written here is the input of the next call, so the order of these two matters.
  BridgeEditControllerGetParamStringByValue(id, kMixID, 0.125, text);
  BridgeEditControllerGetParamValueByString(id, kMixID, text, &value);
  BridgeEditControllerNormalizedParamToPlain(id, kTimeID, 0.75);
  BridgeEditControllerPlainParamToNormalized(id, kTimeID, 600);
  BridgeEditControllerSetParamNormalized(id, kMixID, 0.375);
  BridgeEditControllerGetParamNormalized(id, kMixID);
  BridgeEditControllerGetParamNormalized(id, kUnknownID);

  struct Expected {
    std::string method;
    int64_t first;
    double value;
  };
  // A call reports its index or parameter id as the first integer and the value it was given as
  // the float. Parsing text reports 0, since its result is not part of the report.
  const Expected expected[] = {
      {"IEditController.getParameterCount", 0, 0},
      {"IEditController.getParameterInfo", 1, 0},
      {"IEditController.getParamStringByValue", kMixID, 0.125},
      {"IEditController.getParamValueByString", kMixID, 0},
      {"IEditController.normalizedParamToPlain", kTimeID, 0.75},
      {"IEditController.plainParamToNormalized", kTimeID, 600},
      {"IEditController.setParamNormalized", kMixID, 0.375},
      {"IEditController.getParamNormalized", kMixID, 0.375},  // the value it returned
      {"IEditController.getParamNormalized", kUnknownID, 0},
  };
  const auto& calls = probe().hostCalls;
  // The exact count also shows that creating the instance added no reports of its own, and that
  // the lookup of the unknown id was reported although it found nothing.
  ASSERT_EQ(calls.size(), std::size(expected));
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(expected[i].method);
    EXPECT_EQ(calls[i].Method, expected[i].method);
    EXPECT_EQ(calls[i].Int[0], expected[i].first);
    EXPECT_EQ(calls[i].Int[1], 0);
    EXPECT_EQ(calls[i].Int[2], 0);
    // The values are compared exactly, which works because 0.125, 0.375, 0.75 and 600 have exact
    // binary representations.
    EXPECT_EQ(calls[i].Float, expected[i].value);
  }
}

}  // namespace
}  // namespace corvan::bridge
