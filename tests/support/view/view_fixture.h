// A fixture that creates an instance of a class offering fake editors and makes its views
// through IEditController::createView, as a host does. It remembers the reference counts of
// the owner and the frame when a test starts and checks them at the end of every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "bridge/class_id.h"
#include "bridge/handlers.h"
#include "framework/plugin/registration.h"
#include "support/view/fake_editor.h"
#include "support/view/fake_plug_frame.h"
#include "tables/component.h"
#include "tables/plug_view.h"
#include "vst3/edit_controller.h"

namespace corvan::testing {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin_ = std::make_shared<EditorPlugin>("test.view");
    ASSERT_FALSE(plugin::RegisterClasses({plugin_}));
  }

  void TearDown() override {
    if (component_ != nullptr) {
      EXPECT_EQ(ownerCount(), ownerStart_) << "the owner's count is not back where it started";
      controller_->vtbl->base.unknown.release(controller_);
      component_->vtbl->base.unknown.release(component_);
    }
    EXPECT_EQ(frame_.frameReferences(), 0) << "a frame reference was not given back";
    EXPECT_EQ(frame_.loopReferences(), 0) << "a run-loop reference was not given back";
    EXPECT_TRUE(frame_.timers().empty()) << "a timer is still registered";
  }

  // An instance whose processor offers editors of `kind`, and its edit controller.
  void createInstance(EditorKind kind) {
    plugin_->kind = kind;
    bridge::Digest cid = bridge::generateDeterministicUID("test.view");
    component_ = static_cast<vst3::IComponent*>(
        BridgeCreateInstance(reinterpret_cast<const char*>(cid.data())));
    ASSERT_NE(component_, nullptr);
    void* controller = nullptr;
    ASSERT_EQ(component_->vtbl->base.unknown.queryInterface(
                  component_, reinterpret_cast<const char*>(vst3::kIEditControllerIid.bytes),
                  &controller),
              vst3::kResultOk);
    controller_ = static_cast<vst3::IEditController*>(controller);
    ownerStart_ = ownerCount();
  }

  // A view made by createView(name); null when none was made.
  vst3::IPlugView* createView(const char* name = "editor") {
    return controller_->vtbl->createView(controller_, name);
  }
  // An instance of `kind` with one "editor" view.
  vst3::IPlugView* createEditorView(EditorKind kind) {
    createInstance(kind);
    return createView();
  }

  int32_t ownerCount() const {
    return reinterpret_cast<tables::Component*>(component_)->refCount.load();
  }
  static uint32_t viewCount(vst3::IPlugView* view) {
    return reinterpret_cast<tables::PlugView*>(view)->references.load();
  }
  static uintptr_t viewID(vst3::IPlugView* view) {
    return reinterpret_cast<tables::PlugView*>(view)->viewID;
  }
  static uint32_t release(vst3::IPlugView* view) { return view->vtbl->unknown.release(view); }
  static const char* iid(const vst3::Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }

  // The view's frame is the fixture's frame.
  void setFrame(vst3::IPlugView* view) {
    ASSERT_EQ(view->vtbl->setFrame(view, frame_.frame()), vst3::kResultOk);
  }
  vst3::tresult attach(vst3::IPlugView* view, uintptr_t parent = 0x4A00001) {
    return view->vtbl->attached(view, reinterpret_cast<void*>(parent), "X11EmbedWindowID");
  }

  EditorProbe& probe() { return *plugin_->lastProbe; }
  const plugin::EditorContext& context() { return probe().context; }

  std::shared_ptr<EditorPlugin> plugin_;
  vst3::IComponent* component_ = nullptr;
  vst3::IEditController* controller_ = nullptr;
  int32_t ownerStart_ = 0;
  FakePlugFrame frame_;
};

}  // namespace corvan::testing
