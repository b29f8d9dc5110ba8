// Parameters as the host's controller sees them, and the host's component handler slot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "bridge/instance_registry.h"
#include "bridge/strings.h"
#include "framework/stream/error_codes.h"
#include "stereo_fixture.h"
#include "support/host/fake_component_handler.h"

namespace corvan::bridge {
namespace {

// Covers the controller calls on the stereo fixture's instance, the slot that holds the host's
// component handler, and the UTF-16 conversions that the text calls depend on. The fixture
// supplies the instance id and the processor, which records the changes and host calls it is told
// about, so a test can compare what the host gets back with what the processor saw. Typed text is
// built here by widening one char to one unit, which is right for ASCII only.
std::u16string units(const char* text) {
  std::u16string out;
  for (const char* at = text; *at != 0; ++at) out += static_cast<char16_t>(*at);
  return out;
}

TEST_F(StereoTest, ParameterInfoAndConversions) {
  EXPECT_EQ(BridgeEditControllerGetParameterCount(id_), 2);
  vst3::ParameterInfo info{};
  ASSERT_EQ(BridgeEditControllerGetParameterInfo(id_, 1, &info), vst3::kResultOk);
  EXPECT_EQ(info.id, 1u);
  EXPECT_EQ(takeUTF16(info.title, 128), "Mix");
  EXPECT_EQ(takeUTF16(info.units, 128), "%");
  EXPECT_EQ(info.stepCount, 0);
  EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.3);
  EXPECT_EQ(info.flags, vst3::ParameterInfo::kCanAutomate);
  // Two parameters exist, at indexes 0 and 1, so 2 is the first index past the end.
  EXPECT_EQ(BridgeEditControllerGetParameterInfo(id_, 2, &info), vst3::kResultFalse);
  EXPECT_EQ(BridgeEditControllerGetParameterInfo(id_, -1, &info), vst3::kResultFalse);

  EXPECT_DOUBLE_EQ(BridgeEditControllerNormalizedParamToPlain(id_, 1, 0.25), 25.0);
  EXPECT_DOUBLE_EQ(BridgeEditControllerPlainParamToNormalized(id_, 1, 40.0), 0.4);
  // For an unknown id both conversions hand the input back unchanged, even 300.0, which is no
  // normalized value. Reading its current value gives 0.0 instead.
  EXPECT_EQ(BridgeEditControllerNormalizedParamToPlain(id_, 99, 0.3), 0.3);
  EXPECT_EQ(BridgeEditControllerPlainParamToNormalized(id_, 99, 300.0), 300.0);
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id_, 99), 0.0);

  vst3::TChar text[128];
  // The fill shows whether a failed call wrote to the buffer: the first unit has to be '#' still.
  std::fill(std::begin(text), std::end(text), u'#');
  EXPECT_EQ(BridgeEditControllerGetParamStringByValue(id_, 99, 0.5, text), vst3::kResultFalse);
  EXPECT_EQ(text[0], u'#');
  // With a known parameter a null buffer is accepted and the call still succeeds, whereas an
  // unknown id fails.
  EXPECT_EQ(BridgeEditControllerGetParamStringByValue(id_, 1, 0.5, nullptr), vst3::kResultOk);
  ASSERT_EQ(BridgeEditControllerGetParamStringByValue(id_, 1, 0.5, text), vst3::kResultOk);
  EXPECT_NE(takeUTF16(text, 128).find("50"), std::string::npos) << takeUTF16(text, 128);

  double value = -1;
  std::u16string typed = units("40");
  ASSERT_EQ(BridgeEditControllerGetParamValueByString(id_, 1, typed.c_str(), &value),
            vst3::kResultOk);
  EXPECT_DOUBLE_EQ(value, 0.4);
  // Parsing is stricter than formatting about null: a missing text and a missing output each make
  // the call fail.
  EXPECT_EQ(BridgeEditControllerGetParamValueByString(id_, 1, nullptr, &value), vst3::kResultFalse);
  EXPECT_EQ(BridgeEditControllerGetParamValueByString(id_, 99, typed.c_str(), &value),
            vst3::kResultFalse);
  EXPECT_EQ(BridgeEditControllerGetParamValueByString(id_, 1, typed.c_str(), nullptr),
            vst3::kResultFalse);
}

TEST_F(StereoTest, SetParamNormalizedClampsIgnoresNonFiniteAndTellsTheProcessor) {
  struct Case {
    double given;
    vst3::tresult result;
    double stored;
  };
  // The rows run in order on one parameter. The last two expect 0.0 because that is what the -0.2
  // row left behind: a non-finite value is answered with kResultOk but changes nothing.
  const Case cases[] = {
      {0.5, vst3::kResultOk, 0.5},
      {1.7, vst3::kResultOk, 1.0},
      {-0.2, vst3::kResultOk, 0.0},
      {std::numeric_limits<double>::quiet_NaN(), vst3::kResultOk, 0.0},
      {std::numeric_limits<double>::infinity(), vst3::kResultOk, 0.0},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(BridgeEditControllerSetParamNormalized(id_, 0, test.given), test.result)
        << test.given;
    EXPECT_EQ(BridgeEditControllerGetParamNormalized(id_, 0), test.stored) << test.given;
  }
  EXPECT_EQ(BridgeEditControllerSetParamNormalized(id_, 99, 0.5), vst3::kResultFalse);
  // Five calls on parameter 0 give three entries, holding the clamped values. The two non-finite
  // ones and the unknown id 99 never reach the processor.
  const std::vector<std::pair<uint32_t, double>> expected = {{0, 0.5}, {0, 1.0}, {0, 0.0}};
  EXPECT_EQ(processor().controllerChanges, expected);
}

TEST_F(StereoTest, ComponentHandlerSlotCountsReferences) {
  corvan::testing::FakeComponentHandler handler;
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id_, handler.handler()), vst3::kResultOk);
  EXPECT_EQ(handler.references(), 1);
  // Setting the handler that is already in the slot must leave the count at 1: a second reference
  // would leak, and a lost one would let the host destroy an object still in use.
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id_, handler.handler()), vst3::kResultOk);
  EXPECT_EQ(handler.references(), 1);
  corvan::testing::FakeComponentHandler other;
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id_, other.handler()), vst3::kResultOk);
  EXPECT_EQ(handler.references(), 0);
  EXPECT_EQ(other.references(), 1);
  // Null empties the slot. It also matters for the test itself, as both fakes are locals that are
  // destroyed before the fixture tears the instance down.
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id_, nullptr), vst3::kResultOk);
  EXPECT_EQ(other.references(), 0);
  // All four calls are reported, including the repeated handler and the null one.
  const std::vector<std::string> reported(4, "IEditController.setComponentHandler");
  std::vector<std::string> seen;
  for (const std::string& method : processor().methods) {
    if (method == "IEditController.setComponentHandler") seen.push_back(method);
  }
  EXPECT_EQ(seen, reported);
}

TEST_F(StereoTest, NotificationsReachTheHostOnlyWithAHandler) {
  std::shared_ptr<componentWrapper> wrapper = getComponent(id_);
  wrapper->notifyParamBeginEdit(0);  // no handler: dropped
  EXPECT_TRUE(Is(wrapper->markEditorDirty(), ErrNotImplemented));

  corvan::testing::FakeComponentHandler without;
  wrapper->setComponentHandler(without.handler());
  // A handler alone is not enough for the dirty mark. It goes through IComponentHandler2, which
  // this fake does not offer, so an error comes back.
  EXPECT_TRUE(wrapper->markEditorDirty());
  corvan::testing::FakeComponentHandler with(
      corvan::testing::FakeComponentHandler::Second::Offered);
  wrapper->setComponentHandler(with.handler());
  EXPECT_FALSE(wrapper->markEditorDirty());
  wrapper->notifyParamBeginEdit(1);
  wrapper->notifyParamPerformEdit(1, 0.5);
  wrapper->notifyParamEndEdit(1);
  processor().notifier();  // the latency notifier installed at creation
  auto calls = with.calls();
  // One call comes from markEditorDirty, three from the gesture and one from the latency notifier.
  // Calls made before this fake was installed are not in its list.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].method, "setDirty");
  EXPECT_EQ(calls[1].method, "beginEdit");
  EXPECT_EQ(calls[2].method, "performEdit");
  EXPECT_EQ(calls[2].value, 0.5);
  EXPECT_EQ(calls[3].method, "endEdit");
  EXPECT_EQ(calls[4].method, "restartComponent");
  EXPECT_EQ(with.references(), 1);
  // The reference has to be given back before the local fake goes out of scope.
  wrapper->releaseComponentHandler();
  EXPECT_EQ(with.references(), 0);
}

TEST(PutUTF16Test, CutsWithoutSplittingSurrogatePairs) {
  struct Case {
    const char* name;
    std::string text;
    size_t size;
    std::u16string expected;
  };
  const std::string music = "\xF0\x9D\x84\x9E";  // U+1D11E, a surrogate pair
  // The size counts the terminator. A pair after 125 letters fills units 125 and 126 and just fits
  // in 128; after 126 letters it would need unit 127, which the terminator takes. Each undecodable
  // byte becomes its own U+FFFD, so the two bytes of the truncated sequence give two. Size one
  // leaves room for the terminator alone.
  const Case cases[] = {
      {"ascii cut", std::string(200, 'a'), 128, std::u16string(127, u'a')},
      {"pair at 127-128", std::string(126, 'a') + music, 128, std::u16string(126, u'a')},
      {"pair fits", std::string(125, 'a') + music, 128,
       std::u16string(125, u'a') + u"\xD834\xDD1E"},
      {"two-byte character", "\xC3\xA9t\xC3\xA9", 8, u"\u00E9t\u00E9"},
      {"invalid byte", "a\xFFz", 8, u"a\uFFFDz"},
      {"truncated sequence", "a\xE2\x82", 8, u"a\uFFFD\uFFFD"},
      {"size one", "abc", 1, u""},
  };
  for (const Case& test : cases) {
    // The buffer is one unit longer than the size passed in, and that extra '#' must survive.
    std::u16string buffer(test.size + 1, u'#');
    putUTF16(buffer.data(), test.size, test.text);
    EXPECT_EQ(std::u16string(buffer.c_str()), test.expected) << test.name;
    EXPECT_EQ(buffer[test.size], u'#') << test.name << ": wrote past the buffer";
  }
}

TEST(TakeUTF16Test, StopsAtZeroOrSizeAndReplacesLoneSurrogates) {
  // The first pair is valid and becomes one four-byte character. The 0xDC00 after 'i' has no high
  // half before it, so it becomes U+FFFD and reading goes on with 'x'.
  const char16_t text[] = {u'h', 0xD834, 0xDD1E, u'i', 0xDC00, u'x', 0};
  EXPECT_EQ(takeUTF16(text, 7), "h\xF0\x9D\x84\x9Ei\xEF\xBF\xBDx");
  // A size of 1 ends the reading before the pair, with no terminator needed.
  EXPECT_EQ(takeUTF16(text, 1), "h");
  const char16_t lone[] = {0xD800, 0};
  EXPECT_EQ(takeUTF16(lone, 2), "\xEF\xBF\xBD");
  EXPECT_EQ(takeUTF16(nullptr, 128), "");
}

}  // namespace
}  // namespace corvan::bridge
