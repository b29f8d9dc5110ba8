// The handler family: Absent-id answers, the failure guard and its diagnostic, the host-call
// observer and the final release.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "bridge/instance_registry.h"
#include "instance_fixture.h"
#include "support/host/fake_component_handler.h"

namespace corvan::bridge {
namespace {

// Calls the bridge's exported handlers, mostly straight by id, and checks what comes back when the
// id names nothing, when code behind a handler throws, and around initialize, terminate and the
// final release. The InstanceTest cases share one path: create() makes an object, idOf() gives the
// id for the handlers, probe() sets up failures in the fake processor and reads its counters, and
// release() ends the instance. Cases that expect a diagnostic capture stderr around the call and
// count matches with occurrences(), so a missing report and a doubled one both fail.
size_t occurrences(const std::string& text, const std::string& needle) {
  size_t count = 0;
  // The search resumes one character after the last hit, so overlapping matches count: "aa" is
  // found twice in "aaa". find() returns npos once the start lies past the end, which ends the
  // loop.
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// Every handler with an id that names nothing: 0 and a released id.
TEST_F(InstanceTest, EveryHandlerGivesItsAbsentIDAnswer) {
  // An id that was issued and then released takes another way to absence than 0, which the
  // registry does not hand out. The object has to be released before the table runs, or its id
  // would still find a wrapper.
  vst3::IComponent* object = create();
  ComponentID released = idOf(object);
  release(object);

  // The out-parameters live here because the lambdas below capture them by reference and run after
  // the table is built.
  vst3::BusInfo bus{};
  vst3::SpeakerArrangement arrangement = 0;
  vst3::ProcessSetup setup{};
  vst3::ProcessData data{};
  vst3::ParameterInfo info{};
  vst3::TChar text[128] = {};
  double value = 0;
  uint32_t parameter = 0;
  uint8_t scalable = 0;
  vst3::ProgramListInfo list{};
  struct Case {
    const char* name;
    // double is the common return type: result codes, counts, sample numbers and parameter values
    // of these handlers all convert to it, so one table and one exact comparison serve them
    // together.
    std::function<double(ComponentID)> call;
    double absent;
  };
  // The absent column follows the kind of handler. Those that return a result code give 1
  // (kResultFalse), while counts, latency, tail and the controller-mapping query give 0. The two
  // parameter conversions hand their input back unchanged, 0.625 and 250.0, so the inputs are
  // values that could not be mistaken for 0 or 1.
  const Case cases[] = {
      {"Initialize", [](ComponentID id) { return BridgeComponentInitialize(id, nullptr); }, 1},
      {"Terminate", [](ComponentID id) { return BridgeComponentTerminate(id); }, 1},
      {"SetIoMode", [](ComponentID id) { return BridgeComponentSetIoMode(id, 0); }, 1},
      {"GetBusCount", [](ComponentID id) { return BridgeComponentGetBusCount(id, 0, 0); }, 0},
      {"GetBusInfo", [&](ComponentID id) { return BridgeComponentGetBusInfo(id, 0, 0, 0, &bus); },
       1},
      {"ActivateBus", [](ComponentID id) { return BridgeComponentActivateBus(id, 0, 0, 0, 1); }, 1},
      {"SetActive", [](ComponentID id) { return BridgeComponentSetActive(id, 1); }, 1},
      {"SetState", [](ComponentID id) { return BridgeComponentSetState(id, nullptr); }, 1},
      {"GetState", [](ComponentID id) { return BridgeComponentGetState(id, nullptr); }, 1},
      {"SetBusArrangements",
       [&](ComponentID id) {
         return BridgeAudioSetBusArrangements(id, &arrangement, 1, &arrangement, 1);
       },
       1},
      {"GetBusArrangement",
       [&](ComponentID id) { return BridgeAudioGetBusArrangement(id, 1, 0, &arrangement); }, 1},
      {"CanProcessSampleSize",
       [](ComponentID id) { return BridgeAudioCanProcessSampleSize(id, 0); }, 1},
      {"GetLatencySamples", [](ComponentID id) { return BridgeAudioGetLatencySamples(id); }, 0},
      {"SetupProcessing", [&](ComponentID id) { return BridgeAudioSetupProcessing(id, &setup); },
       1},
      {"SetProcessing", [](ComponentID id) { return BridgeAudioSetProcessing(id, 1); }, 1},
      {"Process", [&](ComponentID id) { return BridgeAudioProcess(id, &data); }, 1},
      {"GetTailSamples", [](ComponentID id) { return BridgeAudioGetTailSamples(id); }, 0},
      {"SetComponentState",
       [](ComponentID id) { return BridgeEditControllerSetComponentState(id, nullptr); }, 1},
      {"ControllerSetState",
       [](ComponentID id) { return BridgeEditControllerSetState(id, nullptr); }, 1},
      {"ControllerGetState",
       [](ComponentID id) { return BridgeEditControllerGetState(id, nullptr); }, 1},
      {"GetParameterCount",
       [](ComponentID id) { return BridgeEditControllerGetParameterCount(id); }, 0},
      {"GetParameterInfo",
       [&](ComponentID id) { return BridgeEditControllerGetParameterInfo(id, 0, &info); }, 1},
      {"GetParamStringByValue",
       [&](ComponentID id) { return BridgeEditControllerGetParamStringByValue(id, 0, 0.5, text); },
       1},
      {"GetParamValueByString",
       [&](ComponentID id) {
         return BridgeEditControllerGetParamValueByString(id, 0, text, &value);
       },
       1},
      {"NormalizedParamToPlain",
       [](ComponentID id) { return BridgeEditControllerNormalizedParamToPlain(id, 0, 0.625); },
       0.625},
      {"PlainParamToNormalized",
       [](ComponentID id) { return BridgeEditControllerPlainParamToNormalized(id, 0, 250.0); },
       250.0},
      {"GetParamNormalized",
       [](ComponentID id) { return BridgeEditControllerGetParamNormalized(id, 0); }, 0.0},
      {"SetParamNormalized",
       [](ComponentID id) { return BridgeEditControllerSetParamNormalized(id, 0, 0.5); }, 1},
      {"SetComponentHandler",
       [](ComponentID id) { return BridgeEditControllerSetComponentHandler(id, nullptr); }, 1},
      {"CreateView",
       [&](ComponentID id) {
         // The returned view handle is cast to double to fit the table's signature; 0 stands for
         // no view.
         return static_cast<double>(BridgeEditControllerCreateView(id, nullptr, &scalable));
       },
       0},
      {"HasMIDIControllerMapping",
       [](ComponentID id) { return BridgeHasMIDIControllerMapping(id); }, 0},
      {"GetMIDIControllerAssignment",
       [&](ComponentID id) { return BridgeGetMIDIControllerAssignment(id, 0, 0, 7, &parameter); },
       1},
      {"FactoryProgramListCount", [](ComponentID id) { return BridgeFactoryProgramListCount(id); },
       0},
      {"FactoryProgramListInfo",
       [&](ComponentID id) { return BridgeFactoryProgramListInfo(id, &list); }, 1},
      {"FactoryProgramName",
       [&](ComponentID id) { return BridgeFactoryProgramName(id, 0, 0, text); }, 1},
  };
  // The whole table runs once per id, and the messages below carry the id to tell the two passes
  // apart.
  for (ComponentID id : {ComponentID{0}, released}) {
    for (const Case& test : cases) {
      EXPECT_EQ(test.call(id), test.absent) << test.name << " with id " << id;
    }
    // This handler returns nothing, so the buffer has to show what happened. The first byte starts
    // at 9; a live component's answer is zeros, so an overwritten buffer would no longer begin
    // with 9.
    char classId[16] = {9};
    BridgeComponentGetControllerClassId(id, classId);
    EXPECT_EQ(classId[0], 9) << "GetControllerClassId with id " << id;
    // There is no result to compare: the call just has to return. On the second pass it is a
    // further release of an id that is already gone.
    BridgeReleaseComponent(id);
  }
  // CreateView received this address on both passes and must leave it untouched when it makes no
  // view.
  EXPECT_EQ(scalable, 0);
}

// An unknown view or timer id is a failure the guard reports: the answer is 1 (or nothing),
// after one diagnostic naming the handler. Arguments checked before the lookup answer first.
TEST(ViewHandlersTest, UnknownViewIDsAreReportedFailures) {
  // The first rectangle is valid, so a call with it gets as far as the id lookup. The second has
  // zero width and is refused before that.
  vst3::ViewRect rect{0, 0, 10, 10};
  vst3::ViewRect empty{0, 0, 0, 10};
  struct Case {
    const char* handler;
    std::function<vst3::tresult()> call;
    vst3::tresult expected;
    // True when the call must leave a diagnostic, which separates a failed lookup from a refused
    // argument.
    bool reported;
  };
  // No view is registered under 77. With good arguments the lookup fails, giving 1 and a report. A
  // null pointer, a zero parent, an empty rectangle or a scale that is not positive and finite
  // gives 2 without one. The null platform string of SupportsPlatform differs: it answers 1, also
  // without a report.
  const Case cases[] = {
      {"BridgePlugViewSupportsPlatform",
       [] { return BridgePlugViewSupportsPlatform(77, "X11EmbedWindowID"); }, 1, true},
      {"BridgePlugViewSupportsPlatform", [] { return BridgePlugViewSupportsPlatform(77, nullptr); },
       1, false},
      {"BridgePlugViewAttach", [] { return BridgePlugViewAttach(77, 5, "X11EmbedWindowID"); }, 1,
       true},
      {"BridgePlugViewAttach", [] { return BridgePlugViewAttach(77, 0, "X11EmbedWindowID"); }, 2,
       false},
      {"BridgePlugViewAttach", [] { return BridgePlugViewAttach(77, 5, nullptr); }, 2, false},
      {"BridgePlugViewRemove", [] { return BridgePlugViewRemove(77); }, 1, true},
      {"BridgePlugViewGetSize", [&] { return BridgePlugViewGetSize(77, &rect); }, 1, true},
      {"BridgePlugViewGetSize", [] { return BridgePlugViewGetSize(77, nullptr); }, 2, false},
      {"BridgePlugViewResize", [&] { return BridgePlugViewResize(77, &rect); }, 1, true},
      {"BridgePlugViewResize", [&] { return BridgePlugViewResize(77, &empty); }, 2, false},
      {"BridgePlugViewCanResize", [] { return BridgePlugViewCanResize(77); }, 1, true},
      {"BridgePlugViewConstrainSize", [&] { return BridgePlugViewConstrainSize(77, &rect); }, 1,
       true},
      {"BridgePlugViewConstrainSize", [] { return BridgePlugViewConstrainSize(77, nullptr); }, 2,
       false},
      {"BridgePlugViewWheel", [] { return BridgePlugViewWheel(77, 1.0f); }, 1, true},
      {"BridgePlugViewKey", [] { return BridgePlugViewKey(77, 'a', 0, 0, 1); }, 1, true},
      {"BridgePlugViewFocus", [] { return BridgePlugViewFocus(77, 1); }, 1, true},
      {"BridgePlugViewScale", [] { return BridgePlugViewScale(77, 2.0f); }, 1, true},
      {"BridgePlugViewScale", [] { return BridgePlugViewScale(77, 0.0f); }, 2, false},
      {"BridgePlugViewScale", [] { return BridgePlugViewScale(77, -1.0f); }, 2, false},
      {"BridgePlugViewScale",
       [] { return BridgePlugViewScale(77, std::numeric_limits<float>::quiet_NaN()); }, 2, false},
      {"BridgePlugViewScale",
       [] { return BridgePlugViewScale(77, std::numeric_limits<float>::infinity()); }, 2, false},
  };
  for (const Case& test : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(test.call(), test.expected) << test.handler;
    std::string diagnostics = ::testing::internal::GetCapturedStderr();
    // The needle holds the handler's name and the colon after it, so a report under another
    // handler's name does not count.
    EXPECT_EQ(occurrences(diagnostics, "corvan: panic in " + std::string(test.handler) + ": "),
              test.reported ? 1u : 0u)
        << test.handler << ": " << diagnostics;
  }
  // The unary plus turns each captureless lambda into a plain function pointer. Two lambdas have
  // two distinct types, and the braced list could not be deduced without a common one. Both
  // handlers return nothing, which leaves the diagnostic as the sole evidence.
  for (auto call : {+[] { BridgePlugViewDestroy(77); }, +[] { BridgePlugViewTimerTick(77); }}) {
    ::testing::internal::CaptureStderr();
    call();
    EXPECT_EQ(occurrences(::testing::internal::GetCapturedStderr(), "corvan: panic in "), 1u);
  }
}

// The exception must stop at the handler: the caller sees kResultFalse, stderr gets the report,
// and the same id goes on working once the processor no longer throws.
TEST_F(InstanceTest, ThrowingProcessorGivesOneDiagnosticAndStaysUsable) {
  vst3::IComponent* object = create();
  ComponentID id = idOf(object);
  probe().throwInSetActive = true;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(BridgeComponentSetActive(id, 1), vst3::kResultFalse);
  std::string diagnostics = ::testing::internal::GetCapturedStderr();
  // rfind with position 0 can match at the start only, so this is a prefix test: 0 if the text
  // begins with the message, npos otherwise.
  EXPECT_EQ(diagnostics.rfind("corvan: panic in BridgeComponentSetActive: processor exploded\n", 0),
            0u)
      << diagnostics;
  // The prefix appears once in the entire output, so the stack trace lines after the message do
  // not repeat it.
  EXPECT_EQ(occurrences(diagnostics, "corvan: "), 1u);
  EXPECT_NE(diagnostics.find("  #0 0x"), std::string::npos) << "no stack trace: " << diagnostics;
  EXPECT_EQ(diagnostics.back(), '\n');

  probe().throwInSetActive = false;
  EXPECT_EQ(BridgeComponentSetActive(id, 0), vst3::kResultOk);
  // Two calls are counted because the one that threw reached the processor as well.
  EXPECT_EQ(probe().setActiveCalls, 2);
  release(object);
}

// A null out-pointer on a live instance goes through the same guard as an exception, unlike an
// absent id, which is answered silently.
TEST_F(InstanceTest, NullOutPointerIsAReportedFailure) {
  vst3::IComponent* object = create();
  ::testing::internal::CaptureStderr();
  BridgeComponentGetControllerClassId(idOf(object), nullptr);
  EXPECT_EQ(occurrences(::testing::internal::GetCapturedStderr(),
                        "corvan: panic in BridgeComponentGetControllerClassId: null classId"),
            1u);
  char classId[16];
  // Filling with 7 first proves that the handler itself wrote the sixteen zeros.
  std::memset(classId, 7, sizeof(classId));
  BridgeComponentGetControllerClassId(idOf(object), classId);
  for (char byte : classId) EXPECT_EQ(byte, 0);
  release(object);
}

TEST_F(InstanceTest, ObserverSeesEachHostCallOnceWithItsArguments) {
  vst3::IComponent* object = create();
  ComponentID id = idOf(object);
  // This call goes through the object's vtable as a host's would, and must still be recorded once,
  // not once per layer.
  ASSERT_EQ(object->vtbl->setActive(object, 1), vst3::kResultOk);
  ASSERT_EQ(probe().hostCalls.size(), 1u);
  // The reference is read in full before the next handler call appends to hostCalls; later checks
  // index the list again.
  const plugin::HostCall& call = probe().hostCalls[0];
  EXPECT_EQ(call.Method, "IComponent.setActive");
  EXPECT_EQ(call.Int[0], 1);
  EXPECT_EQ(call.Int[1], 0);
  EXPECT_EQ(call.Int[2], 0);
  EXPECT_EQ(call.Float, 0.0);

  EXPECT_EQ(BridgeComponentSetIoMode(id, 2), vst3::kResultOk);
  EXPECT_EQ(BridgeAudioCanProcessSampleSize(id, 1), vst3::kResultFalse);
  EXPECT_EQ(BridgeAudioCanProcessSampleSize(id, 0), vst3::kResultOk);
  EXPECT_EQ(BridgeAudioGetLatencySamples(id), 64u);
  EXPECT_EQ(BridgeAudioGetTailSamples(id), 4800u);
  // One call through the vtable plus five handlers make six records. The refused sample size is
  // among them, so reporting does not depend on the answer. Entry 3 is the second
  // canProcessSampleSize.
  ASSERT_EQ(probe().hostCalls.size(), 6u);
  EXPECT_EQ(probe().hostCalls[1].Method, "IComponent.setIoMode");
  EXPECT_EQ(probe().hostCalls[1].Int[0], 2);
  EXPECT_EQ(probe().hostCalls[2].Method, "IAudioProcessor.canProcessSampleSize");
  EXPECT_EQ(probe().hostCalls[2].Int[0], 1);
  EXPECT_EQ(probe().hostCalls[4].Method, "IAudioProcessor.getLatencySamples");
  EXPECT_EQ(probe().hostCalls[5].Method, "IAudioProcessor.getTailSamples");
  release(object);
}

TEST_F(InstanceTest, InitializeUses48kAndTerminateHookRunsOnceSuccessfully) {
  vst3::IComponent* object = create();
  ComponentID id = idOf(object);
  EXPECT_EQ(BridgeComponentInitialize(id, nullptr), vst3::kResultOk);
  // No processing setup has been sent yet, so 48000 is the rate initialize picks by itself.
  EXPECT_EQ(probe().lastSampleRate, 48000.0);

  // A failed hook does not count as done, so the next terminate runs it again. The count goes to 1
  // with the failure and 2 with the success, and the third call answers kResultOk without running
  // it.
  probe().terminateError = Error::New("hook failed");
  EXPECT_EQ(BridgeComponentTerminate(id), vst3::kResultFalse);
  probe().terminateError = Error();
  EXPECT_EQ(BridgeComponentTerminate(id), vst3::kResultOk);
  EXPECT_EQ(BridgeComponentTerminate(id), vst3::kResultOk);
  EXPECT_EQ(probe().terminateCalls, 2);

  // The final release terminates again, but the hook already succeeded.
  release(object);
  // Reading the probe after the release is valid because the fixture's plugin still holds a shared
  // pointer to it.
  EXPECT_EQ(probe().terminateCalls, 2);
}

// A failing hook must not stop the teardown: the error goes to stderr, while the handler reference
// is returned and the id unregistered.
TEST_F(InstanceTest, FinalReleaseWithFailingHookStillReleasesTheHandler) {
  vst3::IComponent* object = create();
  ComponentID id = idOf(object);
  corvan::testing::FakeComponentHandler handler;
  {
    // The inner scope drops this shared pointer before the final release, so the test itself does
    // not keep the wrapper alive.
    std::shared_ptr<componentWrapper> wrapper = getComponent(id);
    // The handler is stored directly in the wrapper, so the reference the wrapper will give back
    // has to be added by hand. Without it the count would fall below zero on release.
    handler.handler()->vtbl->unknown.addRef(handler.handler());
    wrapper->componentHandler = handler.handler();
  }
  ASSERT_EQ(handler.references(), 1);
  probe().terminateError = Error::New("hook failed");

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(release(object), 0u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "corvan: terminate component on final release: hook failed\n");
  EXPECT_EQ(handler.references(), 0);
  // The final release tries the hook once and does not retry after the failure.
  EXPECT_EQ(probe().terminateCalls, 1);
  EXPECT_EQ(getComponent(id), nullptr);
  EXPECT_EQ(BridgeComponentSetActive(id, 1), vst3::kResultFalse);
}

}  // namespace
}  // namespace corvan::bridge
