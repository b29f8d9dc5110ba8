// A host's null pointers on the plug view's slots: each answers with a result code and leaves
// the view working.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/view/view_fixture.h"

namespace corvan::tables {
namespace {

using corvan::testing::EditorKind;

// Passes null to the slots of a plug view and of its content scale interface, through their raw
// tables, and compares each answer with an expected code. The calls are closures in one array, run
// in order on the same view, so a later call also meets whatever an earlier one left behind. At
// the end the size and the reference count show that the view still works.
class ViewNullArgumentTest : public corvan::testing::ViewTest {};

TEST_F(ViewNullArgumentTest, EverySlotThatTakesAPointer) {
  vst3::IPlugView* view = createEditorView(EditorKind::Everything);
  ASSERT_NE(view, nullptr);
  const vst3::IPlugViewVtbl* v = view->vtbl;
  void* scale = nullptr;
  ASSERT_EQ(v->unknown.queryInterface(view, iid(vst3::kIPlugViewContentScaleSupportIid), &scale),
            vst3::kResultOk);
  const vst3::FUnknownVtbl* scaleTable = static_cast<vst3::FUnknown*>(scale)->vtbl;
  const char* x11 = "X11EmbedWindowID";
  const vst3::tresult invalid = vst3::kInvalidArgument;
  struct Case {
    const char* slot;
    std::function<vst3::tresult()> call;
    vst3::tresult expected;
  };
  const Case cases[] = {
      {"queryInterface(iid, null)",
       [=] { return v->unknown.queryInterface(view, iid(vst3::kIPlugViewIid), nullptr); }, invalid},
      {"queryInterface(null, obj)",
       [=] {
         // A non-null start shows whether the slot clears the answer. If it does not, the lambda
         // returns kInternalError, which cannot match the expected kInvalidArgument.
         void* answer = reinterpret_cast<void*>(1);
         vst3::tresult result = v->unknown.queryInterface(view, nullptr, &answer);
         return answer == nullptr ? result : vst3::kInternalError;
       },
       invalid},
      {"scale queryInterface(iid, null)",
       [=] { return scaleTable->queryInterface(scale, iid(vst3::kFUnknownIid), nullptr); },
       invalid},
      {"isPlatformTypeSupported(null)", [=] { return v->isPlatformTypeSupported(view, nullptr); },
       vst3::kResultFalse},
      {"attached(parent, null)",
       [=] { return v->attached(view, reinterpret_cast<void*>(0x4A00001), nullptr); }, invalid},
      {"attached(null, type)", [=] { return v->attached(view, nullptr, x11); }, invalid},
      {"getSize(null)", [=] { return v->getSize(view, nullptr); }, invalid},
      {"onSize(null)", [=] { return v->onSize(view, nullptr); }, invalid},
      {"checkSizeConstraint(null)", [=] { return v->checkSizeConstraint(view, nullptr); }, invalid},
      {"setFrame(null)", [=] { return v->setFrame(view, nullptr); }, vst3::kResultOk},
  };
  // EXPECT lets the loop go on after a mismatch, and the slot text names the row that failed.
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.slot;

  // The view still answers.
  vst3::ViewRect size{};
  EXPECT_EQ(v->getSize(view, &size), vst3::kResultOk);
  EXPECT_GT(size.right - size.left, 0);
  // A refused query that still added a reference would raise this count above 2.
  EXPECT_EQ(viewCount(view), 2u);  // the fixture's view and the scale interface
  // The scale interface holds a reference of its own, so it must go first for the view's release
  // to reach 0.
  scaleTable->release(scale);
  EXPECT_EQ(release(view), 0u);
}

}  // namespace
}  // namespace corvan::tables
