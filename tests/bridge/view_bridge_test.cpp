// The editor view bridge through the plug-view tables: creation, the attachment state machine,
// sizes, constraints, scale and input, with fake editors of every capability combination.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bridge/editor_view_bridge.h"
#include "support/view/view_fixture.h"

namespace corvan::bridge {
namespace {

using corvan::testing::EditorKind;
using plugin::EditorSize;

// Drives editor views through their function tables and through the bridge functions that take a
// view id. The probe holds the fake editor's settings, such as sizes, errors and a method that
// throws, and records what reached the editor. Tests compare the result code with those records,
// so a refusal that still called the editor is caught. Where a test needs a second instance, it
// releases the view, the controller and the component of the first one beforehand.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class ViewBridgeTest : public corvan::testing::ViewTest {
 protected:
  // Copies the method names in the order the calls were reported, so tests can compare or count
  // them.
  std::vector<std::string> hostCalls() {
    std::vector<std::string> methods;
    for (const plugin::HostCall& call : probe().hostCalls) methods.emplace_back(call.Method);
    return methods;
  }
};

// Compares edges rather than sizes, so a rectangle of the right size at the wrong origin does not
// pass.
bool sameRect(const vst3::ViewRect& a, const vst3::ViewRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A view needs a width and a height above zero. The editor has to be created before its size can
// be asked, so a refusal must also destroy it.
TEST_F(ViewBridgeTest, UnusableInitialSizesMakeNoView) {
  for (EditorSize size : {EditorSize{0, 300}, EditorSize{400, 0}, EditorSize{-5, 300},
                          EditorSize{400, std::numeric_limits<int32_t>::min()}}) {
    SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
    createInstance(EditorKind::Plain);
    probe().initialSize = size;
    EXPECT_EQ(createView(), nullptr);
    EXPECT_TRUE(probe().created);
    EXPECT_TRUE(probe().destroyed);  // the declined editor is not kept
    // The count is back where it started, so the declined view left no owner behind.
    EXPECT_EQ(ownerCount(), ownerStart_);
    controller_->vtbl->base.unknown.release(controller_);
    component_->vtbl->base.unknown.release(component_);
    // The reference was just given up, and after the last pass no new instance replaces the
    // pointer.
    component_ = nullptr;
  }
}

TEST_F(ViewBridgeTest, CreateViewIsReportedAndEveryViewGetsAFreshIdAndEditor) {
  createInstance(EditorKind::Plain);
  // The smallest usable width with the largest height: both ends of the valid range are accepted.
  probe().initialSize = {1, kMax};
  vst3::IPlugView* first = createView();
  vst3::IPlugView* second = createView();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_GT(viewID(second), viewID(first));
  EXPECT_EQ(hostCalls(),
            (std::vector<std::string>{"IEditController.createView", "IEditController.createView"}));
  vst3::ViewRect rect{};
  ASSERT_EQ(first->vtbl->getSize(first, &rect), vst3::kResultOk);
  EXPECT_TRUE(sameRect(rect, {0, 0, 1, kMax}));
  // The id is read while the view exists, since release destroys the object that holds it.
  uintptr_t gone = viewID(first);
  release(first);
  release(second);
  // A released view's id names nothing any more.
  ::testing::internal::CaptureStderr();
  // The lookup of a deleted id fails inside the bridge function, which logs the failure and
  // answers kResultFalse instead of letting it reach the host.
  EXPECT_EQ(BridgePlugViewCanResize(gone), vst3::kResultFalse);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("corvan: panic in BridgePlugViewCanResize: "), std::string::npos) << log;
}

// An absent instance and a null output pointer both give id 0, which is never the id of a view.
// The second is also logged under the function's name.
TEST_F(ViewBridgeTest, CreateViewForAnAbsentInstanceOrWithoutAScalableFlagGivesNoId) {
  createInstance(EditorKind::Scalable);
  uint8_t scalable = 0;
  EXPECT_EQ(BridgeEditControllerCreateView(0, this, &scalable), 0u);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(BridgeEditControllerCreateView(
                reinterpret_cast<tables::Component*>(component_)->componentID, this, nullptr),
            0u);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("BridgeEditControllerCreateView"),
            std::string::npos);
}

// Walks one view through detached, attached, detached, attached and destroyed. Calls that do not
// fit the current state answer kResultFalse and leave the state as it was.
TEST_F(ViewBridgeTest, AttachAndRemoveFollowTheAttachmentStates) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  auto attached = view->vtbl->attached;
  // A null parent or a null platform type is refused before the editor is asked, which the empty
  // call list below confirms.
  EXPECT_EQ(attached(view, nullptr, "X11EmbedWindowID"), vst3::kInvalidArgument);
  EXPECT_EQ(attached(view, reinterpret_cast<void*>(7), nullptr), vst3::kInvalidArgument);
  EXPECT_EQ(view->vtbl->removed(view), vst3::kResultFalse);  // never attached
  EXPECT_TRUE(probe().calls.empty());

  probe().supportsPlatform = false;
  // An unsupported platform type leaves the view detached, so the attach further down can still
  // succeed.
  EXPECT_EQ(attach(view), vst3::kResultFalse);
  EXPECT_EQ(view->vtbl->isPlatformTypeSupported(view, "X11EmbedWindowID"), vst3::kResultFalse);
  probe().supportsPlatform = true;
  EXPECT_EQ(view->vtbl->isPlatformTypeSupported(view, "X11EmbedWindowID"), vst3::kResultOk);
  EXPECT_EQ(view->vtbl->isPlatformTypeSupported(view, nullptr), vst3::kResultFalse);

  EXPECT_EQ(attach(view, 0x4A00001), vst3::kResultOk);
  EXPECT_EQ(probe().platform, "X11EmbedWindowID");
  // The window id travels as a pointer value and must arrive unchanged.
  EXPECT_EQ(probe().parent, 0x4A00001u);
  EXPECT_EQ(attach(view), vst3::kResultFalse);  // twice without removed
  EXPECT_EQ(view->vtbl->removed(view), vst3::kResultOk);
  EXPECT_EQ(view->vtbl->removed(view), vst3::kResultFalse);
  EXPECT_EQ(attach(view), vst3::kResultOk);  // attachable again
  // Two, not three: the attach on an already attached view never reached the editor.
  EXPECT_EQ(std::count(probe().calls.begin(), probe().calls.end(), "Attach"), 2);
  EXPECT_EQ(std::count(probe().calls.begin(), probe().calls.end(), "Remove"), 1);
  release(view);  // destruction removes the attached editor
  EXPECT_EQ(std::count(probe().calls.begin(), probe().calls.end(), "Remove"), 2);

  std::vector<std::string> calls = hostCalls();
  // Six calls were made, but the two with a null argument are not reported. The four counted are
  // the unsupported platform, the first success, the repeated attach and the attach after removal.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "IPlugView.attached"), 4);
  // Three calls were made by hand, including the two that were refused; the lower bound leaves
  // room for a report during destruction.
  EXPECT_GE(std::count(calls.begin(), calls.end(), "IPlugView.removed"), 3);
}

// The view stores the host's rectangle once the editor has accepted the new size. A bad rectangle
// or an editor error leaves the stored one alone.
TEST_F(ViewBridgeTest, GetSizeFollowsTheHostsAcceptedResizesOnly) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  vst3::ViewRect rect{};
  EXPECT_EQ(view->vtbl->getSize(view, nullptr), vst3::kInvalidArgument);
  ASSERT_EQ(view->vtbl->getSize(view, &rect), vst3::kResultOk);
  EXPECT_TRUE(sameRect(rect, {0, 0, 400, 300}));

  vst3::ViewRect hostRect{10, 20, 510, 420};
  EXPECT_EQ(view->vtbl->onSize(view, &hostRect), vst3::kResultOk);
  // The editor gets a size without an origin: 510 - 10 = 500 and 420 - 20 = 400.
  EXPECT_EQ(probe().resized, (EditorSize{500, 400}));
  ASSERT_EQ(view->vtbl->getSize(view, &rect), vst3::kResultOk);
  EXPECT_TRUE(sameRect(rect, hostRect));

  probe().calls.clear();
  // A zero width, a negative height, and a width of twice kMax, which does not fit in 32 bits.
  // None of them may reach the editor.
  for (vst3::ViewRect bad : {vst3::ViewRect{0, 0, 0, 100}, vst3::ViewRect{0, 0, 100, -1},
                             vst3::ViewRect{-kMax, 0, kMax, 100}}) {
    EXPECT_EQ(view->vtbl->onSize(view, &bad), vst3::kInvalidArgument);
  }
  EXPECT_EQ(view->vtbl->onSize(view, nullptr), vst3::kInvalidArgument);
  EXPECT_TRUE(probe().calls.empty());

  probe().resizeError = Error::New("no");
  vst3::ViewRect refused{0, 0, 50, 50};
  // An editor's own refusal is kResultFalse, unlike the kInvalidArgument for an unusable
  // rectangle.
  EXPECT_EQ(view->vtbl->onSize(view, &refused), vst3::kResultFalse);
  ASSERT_EQ(view->vtbl->getSize(view, &rect), vst3::kResultOk);
  EXPECT_TRUE(sameRect(rect, hostRect));
  release(view);
}

// A plain editor is not asked and its rectangle stays untouched. For a resizable one the answer is
// written back as origin plus constrained size, and just when that result is valid.
TEST_F(ViewBridgeTest, SizeConstraintsAskOnlyResizableEditorsAndKeepTheOrigin) {
  vst3::IPlugView* plain = createEditorView(EditorKind::Plain);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->vtbl->canResize(plain), vst3::kResultFalse);
  vst3::ViewRect untouched{1, 2, 3, 4};
  EXPECT_EQ(plain->vtbl->checkSizeConstraint(plain, &untouched), vst3::kResultFalse);
  EXPECT_TRUE(sameRect(untouched, {1, 2, 3, 4}));
  release(plain);
  controller_->vtbl->base.unknown.release(controller_);
  component_->vtbl->base.unknown.release(component_);

  vst3::IPlugView* view = createEditorView(EditorKind::Resizable);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->vtbl->canResize(view), vst3::kResultOk);
  struct Case {
    vst3::ViewRect in;
    // What the fake editor answers, whatever size it was asked about.
    EditorSize constrained;
    vst3::tresult result;
    vst3::ViewRect out;
  };
  // In the first case origin 10,20 plus 640x480 gives right 650 and bottom 500. Near the limit,
  // kMax - 10 plus 11 would overflow and is refused, while plus 10 lands exactly on kMax. Refused
  // cases expect the input rectangle back unchanged.
  const Case cases[] = {
      {{10, 20, 110, 220}, {640, 480}, vst3::kResultOk, {10, 20, 650, 500}},
      // sizes of 0 or less reach the editor, which corrects them
      {{5, 5, 5, 0}, {200, 100}, vst3::kResultOk, {5, 5, 205, 105}},
      {{0, 0, 100, 100}, {0, 100}, vst3::kResultFalse, {0, 0, 100, 100}},
      {{0, 0, 100, 100}, {100, -1}, vst3::kResultFalse, {0, 0, 100, 100}},
      {{kMax - 10, 0, kMax, 100}, {11, 100}, vst3::kResultFalse, {kMax - 10, 0, kMax, 100}},
      {{kMax - 10, 0, kMax, 100}, {10, 100}, vst3::kResultOk, {kMax - 10, 0, kMax, 100}},
      {{-kMax, 0, kMax, 100}, {10, 10}, vst3::kInvalidArgument, {-kMax, 0, kMax, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in.left) + "," + std::to_string(c.constrained.Width));
    probe().constrained = c.constrained;
    vst3::ViewRect rect = c.in;
    EXPECT_EQ(view->vtbl->checkSizeConstraint(view, &rect), c.result);
    EXPECT_TRUE(sameRect(rect, c.out));
  }
  // This is still the size from the case before the last. The last rectangle's width overflows, so
  // it is refused before the editor is asked.
  EXPECT_EQ(probe().constrainAsked, (EditorSize{10, 100}));
  EXPECT_EQ(view->vtbl->checkSizeConstraint(view, nullptr), vst3::kInvalidArgument);
  release(view);
}

// Scaling is reached through a separate interface of the view. Bad factors stop in the bridge, and
// a good one reaches the editor even while it is detached.
TEST_F(ViewBridgeTest, ScaleFactorsMustBePositiveAndFinite) {
  vst3::IPlugView* view = createEditorView(EditorKind::Scalable);
  ASSERT_NE(view, nullptr);
  void* object = nullptr;
  // Success hands out another reference, which is why scale is released separately from view
  // further down.
  ASSERT_EQ(view->vtbl->unknown.queryInterface(view, iid(vst3::kIPlugViewContentScaleSupportIid),
                                               &object),
            vst3::kResultOk);
  auto* scale = static_cast<vst3::IPlugViewContentScaleSupport*>(object);
  auto setScale = scale->vtbl->setContentScaleFactor;
  // Zero, negative, not-a-number and infinite factors; the empty call list after the loop shows
  // that none was passed on.
  for (float bad : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(setScale(object, bad), vst3::kInvalidArgument) << bad;
  }
  EXPECT_TRUE(probe().calls.empty());
  EXPECT_EQ(setScale(object, 1.5f), vst3::kResultOk);  // not attached: scale still applies
  EXPECT_EQ(probe().scale, 1.5f);
  probe().scaleError = Error::New("no");
  EXPECT_EQ(setScale(object, 2.0f), vst3::kResultFalse);
  scale->vtbl->unknown.release(scale);
  uintptr_t id = viewID(view);
  // The view is still alive here; the call fails because scaleError is still set.
  EXPECT_EQ(BridgePlugViewScale(id, 1.0f), vst3::kResultFalse);
  release(view);

  controller_->vtbl->base.unknown.release(controller_);
  component_->vtbl->base.unknown.release(component_);
  vst3::IPlugView* plain = createEditorView(EditorKind::Plain);
  ASSERT_NE(plain, nullptr);
  // The factor is valid, but a plain editor has no scaling to apply it to.
  EXPECT_EQ(BridgePlugViewScale(viewID(plain), 2.0f), vst3::kResultFalse);
  release(plain);
}

// Input needs both an attached view and an editor that takes input. Keys and the wheel then answer
// whether the editor handled them, while focus succeeds either way.
TEST_F(ViewBridgeTest, InputReachesOnlyAttachedEditorsWithInput) {
  struct Case {
    EditorKind kind;
    bool attached;
    bool handled;
    // Expected from onKeyDown, onKeyUp and onWheel; it follows handled once the editor is reached.
    vst3::tresult keyAndWheel;
    // Expected from onFocus, which does not depend on handled.
    vst3::tresult focus;
  };
  const Case cases[] = {
      {EditorKind::Input, false, true, vst3::kResultFalse, vst3::kResultFalse},
      {EditorKind::Input, true, true, vst3::kResultOk, vst3::kResultOk},
      {EditorKind::Input, true, false, vst3::kResultFalse, vst3::kResultOk},
      {EditorKind::Everything, true, true, vst3::kResultOk, vst3::kResultOk},
      {EditorKind::Plain, true, true, vst3::kResultFalse, vst3::kResultFalse},
      {EditorKind::Resizable, true, true, vst3::kResultFalse, vst3::kResultFalse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.attached ? " attached" : ""));
    vst3::IPlugView* view = createEditorView(c.kind);
    ASSERT_NE(view, nullptr);
    if (c.attached) {
      ASSERT_EQ(attach(view), vst3::kResultOk);
    }
    probe().handled = c.handled;
    // Drops the recorded Attach, so the count below covers input calls alone.
    probe().calls.clear();
    EXPECT_EQ(view->vtbl->onKeyDown(view, u'a', 0, 0), c.keyAndWheel);
    EXPECT_EQ(view->vtbl->onKeyUp(view, u'a', 0, 0), c.keyAndWheel);
    EXPECT_EQ(view->vtbl->onWheel(view, 1.0f), c.keyAndWheel);
    EXPECT_EQ(view->vtbl->onFocus(view, 1), c.focus);
    // Focus succeeds exactly when the editor was reached, so it also tells whether to expect the
    // four calls or none.
    bool reached = c.focus == vst3::kResultOk;
    EXPECT_EQ(probe().calls.size(), reached ? 4u : 0u);
    release(view);
    controller_->vtbl->base.unknown.release(controller_);
    component_->vtbl->base.unknown.release(component_);
    component_ = nullptr;
  }
}

// View and timer ids come from one registry, so each entry also has a kind. Passing an id of the
// other kind must fail instead of treating the entry as the wrong type.
TEST_F(ViewBridgeTest, AViewIdIsNoTimerIdAndATimerIdIsNoViewId) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  // The frame comes first because timers run on the host's run loop, which is found through it.
  setFrame(view);
  ASSERT_EQ(attach(view), vst3::kResultOk);
  auto [stop, err] = context().StartTimer(std::chrono::milliseconds(16), [] {});
  ASSERT_FALSE(err);
  // The handler the host was given is the bridge's own timer object, so its id can be read from
  // it.
  auto* timer = reinterpret_cast<tables::PlugViewTimer*>(frame_.timers().at(0).handler);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(BridgePlugViewRemove(timer->id), vst3::kResultFalse);
  BridgePlugViewTimerTick(viewID(view));
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("panic in BridgePlugViewRemove"), std::string::npos);
  EXPECT_NE(log.find("panic in BridgePlugViewTimerTick"), std::string::npos);
  EXPECT_EQ(probe().calls.back(), "Attach");  // the editor was not removed
  stop();
  release(view);
}

// Exceptions thrown by the editor stop at the bridge function, are logged with its name, and turn
// into a null view or kResultFalse for the host.
TEST_F(ViewBridgeTest, FailuresInsideTheEditorAreLoggedAndAnsweredLikeAnyOther) {
  createInstance(EditorKind::Input);
  probe().throwIn = "CreateEditor";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(createView(), nullptr);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("corvan: panic in BridgeEditControllerCreateView: CreateEditor exploded"),
            std::string::npos)
      << log;
  // The half-made view was cleaned up although creation ended in an exception.
  EXPECT_EQ(ownerCount(), ownerStart_);

  probe().throwIn.clear();
  vst3::IPlugView* view = createView();
  ASSERT_NE(view, nullptr);
  setFrame(view);
  probe().throwIn = "Attach";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(attach(view), vst3::kResultFalse);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("panic in BridgePlugViewAttach"),
            std::string::npos);

  // A view whose attach failed part-way still goes away whole, timers and id included.
  ASSERT_FALSE(context().StartTimer(std::chrono::milliseconds(16), [] {}).err);
  uintptr_t id = viewID(view);
  ::testing::internal::CaptureStderr();
  // Zero means this was the last reference, so the whole teardown ran inside this call.
  EXPECT_EQ(release(view), 0u);
  EXPECT_EQ(BridgePlugViewCanResize(id), vst3::kResultFalse);
  log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("panic in BridgePlugViewCanResize"), std::string::npos) << log;
  EXPECT_TRUE(probe().destroyed);
  EXPECT_TRUE(frame_.timers().empty());
}

// Destruction must finish even when the editor throws in Remove: the error is logged, the editor
// is still destroyed and the id is forgotten.
TEST_F(ViewBridgeTest, AnEditorThatFailsWhileRemovedIsStillForgottenWithTheView) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  setFrame(view);
  ASSERT_EQ(attach(view), vst3::kResultOk);
  ASSERT_FALSE(context().StartTimer(std::chrono::milliseconds(16), [] {}).err);
  probe().throwIn = "Remove";
  uintptr_t id = viewID(view);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(release(view), 0u);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("panic in BridgePlugViewDestroy: Remove exploded"), std::string::npos) << log;
  EXPECT_TRUE(probe().destroyed);
  ::testing::internal::CaptureStderr();
  // Fails at the lookup, so the destroyed editor is not touched again.
  EXPECT_EQ(BridgePlugViewRemove(id), vst3::kResultFalse);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("panic in BridgePlugViewRemove"),
            std::string::npos);
}

}  // namespace
}  // namespace corvan::bridge
