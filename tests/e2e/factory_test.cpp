// The factory as a host meets it: vendor record, the two classes with their fixed class ids,
// and instances answering the component and controller interfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bundle_fixture.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/plug_view.h"

namespace corvan::e2e {
namespace {

// Calls the factory through its function table, first for its descriptive records and then to
// create an object and follow it through its life. Class ids are raw 16-byte values, so they are
// turned into 32 upper-case hex digits to compare them with readable text. The second test takes
// the id of class 0 from the factory itself, asks the new object for its other interface and back,
// runs it from initialize to terminate, and counts its references down to zero.
std::string hex(const char* bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (int index = 0; index < 16; ++index) {
    // Without the cast a byte above 0x7F could be negative where char is signed, and so would the
    // index into digits. 0xC8 gives 12 and 8, hence "C8".
    auto value = static_cast<unsigned char>(bytes[index]);
    text += digits[value >> 4];
    text += digits[value & 0x0F];
  }
  return text;
}

TEST_F(BundleTest, FactoryReportsTheVendorAndBothClasses) {
  vst3::PFactoryInfo info;
  // The non-zero fill makes a field the factory leaves unwritten show up: the empty email passes
  // only if its terminator was really stored.
  std::memset(&info, 0x7F, sizeof(info));
  ASSERT_EQ(factory_->vtbl->getFactoryInfo(factory_, &info), vst3::kResultOk);
  EXPECT_STREQ(info.vendor, "Tovra Audio");
  EXPECT_STREQ(info.url, "https://tovra.audio");
  EXPECT_STREQ(info.email, "");
  EXPECT_EQ(info.flags, 16);

  ASSERT_EQ(factory_->vtbl->countClasses(factory_), 2);
  struct Expected {
    const char* name;
    const char* classID;
  };
  // md5 of "audio.tovra.tovrareverb" and "audio.tovra.tovrareverb.retained" with the version
  // and variant bits: projects store these, so they must never change.
  const Expected expected[] = {{"Tovra Reverb", "379248C8952F411EA5267DFEA313B1B2"},
                               {"Tovra Reverb (Retained)", "7F3F79090AD74A37B2F820FEE584D850"}};
  for (int32_t index = 0; index < 2; ++index) {
    vst3::PClassInfo classInfo{};
    ASSERT_EQ(factory_->vtbl->getClassInfo(factory_, index, &classInfo), vst3::kResultOk);
    EXPECT_STREQ(classInfo.name, expected[index].name);
    EXPECT_EQ(hex(classInfo.cid), expected[index].classID);
    EXPECT_STREQ(classInfo.category, "Audio Module Class");
    EXPECT_EQ(classInfo.cardinality, 0x7FFFFFFF);
  }
  // Index 2 is one past the last class and must be refused.
  vst3::PClassInfo outside;
  EXPECT_EQ(factory_->vtbl->getClassInfo(factory_, 2, &outside), vst3::kResultFalse);
}

TEST_F(BundleTest, InstancesAnswerComponentAndControllerOnOneObject) {
  vst3::PClassInfo classInfo{};
  ASSERT_EQ(factory_->vtbl->getClassInfo(factory_, 0, &classInfo), vst3::kResultOk);
  void* component = nullptr;
  ASSERT_EQ(factory_->vtbl->createInstance(factory_, classInfo.cid, iid(vst3::kIComponentIid),
                                           &component),
            vst3::kResultOk);
  auto* icomponent = static_cast<vst3::IComponent*>(component);
  void* controller = nullptr;
  ASSERT_EQ(icomponent->vtbl->base.unknown.queryInterface(
                icomponent, iid(vst3::kIEditControllerIid), &controller),
            vst3::kResultOk);
  void* back = nullptr;
  auto* icontroller = static_cast<vst3::IEditController*>(controller);
  ASSERT_EQ(
      icontroller->vtbl->base.unknown.queryInterface(icontroller, iid(vst3::kIComponentIid), &back),
      vst3::kResultOk);
  // Going from component to controller and back must end at the same pointer.
  EXPECT_EQ(back, component);
  EXPECT_EQ(icomponent->vtbl->base.initialize(icomponent, nullptr), vst3::kResultOk);
  EXPECT_EQ(icomponent->vtbl->setActive(icomponent, 1), vst3::kResultOk);
  // The component is still active here, and terminate must succeed all the same.
  EXPECT_EQ(icomponent->vtbl->base.terminate(icomponent), vst3::kResultOk);
  // Three references are held: one from createInstance and one from each of the two queryInterface
  // calls. Releases through either interface lower the same count, so they return 2, 1 and 0.
  EXPECT_EQ(icomponent->vtbl->base.unknown.release(icomponent), 2u);
  EXPECT_EQ(icontroller->vtbl->base.unknown.release(icontroller), 1u);
  EXPECT_EQ(icomponent->vtbl->base.unknown.release(icomponent), 0u);

  // Starting from a non-null value lets the last check prove that a refused createInstance clears
  // the pointer.
  void* view = reinterpret_cast<void*>(1);
  EXPECT_EQ(
      factory_->vtbl->createInstance(factory_, classInfo.cid, iid(vst3::kIPlugViewIid), &view),
      vst3::kNoInterface);
  EXPECT_EQ(view, nullptr);
}

}  // namespace
}  // namespace corvan::e2e
