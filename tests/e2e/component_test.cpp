// One instance as a host drives it through the bundle: buses, arrangements, lifecycle and a
// state round trip, all through the component object's tables.
#include "vst3/component.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "instance_fixture.h"
#include "support/streams/fake_host_stream.h"
#include "vst3/audio_processor.h"
#include "vst3/edit_controller.h"
#include "vst3/unit_info.h"

namespace corvan::e2e {
namespace {

// Each UTF-16 unit is cut down to one char, so the result equals the source text only for ASCII
// names such as "Stereo Out". It reads up to the terminating zero, so the text must be non-null
// and terminated.
std::string narrow(const char16_t* text) {
  std::string out;
  for (; *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

using ComponentTest = InstanceTest;

// Bus counts are readable on a fresh instance, but activation has to wait for initialize. The test
// then asks for the bus description and the speaker arrangements, and ends with setActive on and
// off before terminate, the order a host uses.
TEST_F(ComponentTest, StereoBusesAndOnlyTheirArrangement) {
  EXPECT_EQ(component_->vtbl->getBusCount(component_, vst3::kAudio, vst3::kInput), 1);
  EXPECT_EQ(component_->vtbl->getBusCount(component_, vst3::kEvent, vst3::kInput), 0);
  // The same call is made again after initialize, where it has to succeed, so the refusal here can
  // only come from the missing initialization.
  EXPECT_EQ(component_->vtbl->activateBus(component_, vst3::kAudio, vst3::kInput, 0, 1),
            vst3::kResultFalse);
  ASSERT_EQ(component_->vtbl->base.initialize(component_, nullptr), vst3::kResultOk);
  EXPECT_EQ(component_->vtbl->activateBus(component_, vst3::kAudio, vst3::kInput, 0, 1),
            vst3::kResultOk);

  vst3::BusInfo bus{};
  ASSERT_EQ(component_->vtbl->getBusInfo(component_, vst3::kAudio, vst3::kOutput, 0, &bus),
            vst3::kResultOk);
  EXPECT_EQ(narrow(bus.name), "Stereo Out");
  EXPECT_EQ(bus.channelCount, 2);
  EXPECT_EQ(bus.busType, vst3::kMain);
  EXPECT_EQ(bus.flags, vst3::BusInfo::kDefaultActive);

  vst3::SpeakerArrangement arrangement = 0;
  ASSERT_EQ(processor_->vtbl->getBusArrangement(processor_, vst3::kOutput, 0, &arrangement),
            vst3::kResultOk);
  EXPECT_EQ(arrangement, vst3::kStereoArrangement);
  vst3::SpeakerArrangement stereo = vst3::kStereoArrangement;
  vst3::SpeakerArrangement mono = vst3::kMonoArrangement;
  EXPECT_EQ(processor_->vtbl->setBusArrangements(processor_, &stereo, 1, &stereo, 1),
            vst3::kResultOk);
  // The output is stereo in both refused calls, so it is the input side that decides: one mono bus
  // here, no input bus at all in the next call.
  EXPECT_EQ(processor_->vtbl->setBusArrangements(processor_, &mono, 1, &stereo, 1),
            vst3::kResultFalse);
  EXPECT_EQ(processor_->vtbl->setBusArrangements(processor_, nullptr, 0, &stereo, 1),
            vst3::kResultFalse);
  EXPECT_EQ(processor_->vtbl->canProcessSampleSize(processor_, vst3::kSample64),
            vst3::kResultFalse);
  EXPECT_EQ(processor_->vtbl->canProcessSampleSize(processor_, vst3::kSample32), vst3::kResultOk);
  EXPECT_EQ(component_->vtbl->setIoMode(component_, vst3::kAdvanced), vst3::kResultOk);
  EXPECT_EQ(component_->vtbl->setActive(component_, 1), vst3::kResultOk);
  EXPECT_EQ(component_->vtbl->setActive(component_, 0), vst3::kResultOk);
  EXPECT_EQ(component_->vtbl->base.terminate(component_), vst3::kResultOk);
  // A second terminate on an instance already terminated has to answer kResultOk as well.
  EXPECT_EQ(component_->vtbl->base.terminate(component_), vst3::kResultOk);
}

// The state is saved from the component, loaded back, then saved from the controller and compared
// byte for byte. Equal bytes show both that loading changed nothing and that the two interfaces
// write the same state.
TEST_F(ComponentTest, StateRoundTripThroughComponentAndController) {
  fakes::FakeHostStream saved;
  ASSERT_EQ(component_->vtbl->getState(component_, saved.Stream()), vst3::kResultOk);
  // This must be an ASSERT: the next line reads the first six bytes through iterators, which would
  // run past the end of a shorter buffer.
  ASSERT_GE(saved.data.size(), 18u);
  EXPECT_EQ(std::string(saved.data.begin(), saved.data.begin() + 6), "CORVAN");
  // Saving leaves the stream's position behind the written bytes. It has to be set back to the
  // start before a load, here and again before setComponentState.
  saved.position = 0;
  EXPECT_EQ(component_->vtbl->setState(component_, saved.Stream()), vst3::kResultOk);

  void* object = nullptr;
  // A successful query adds a reference, which the release on the test's last line gives back.
  ASSERT_EQ(component_->vtbl->base.unknown.queryInterface(component_,
                                                          iid(vst3::kIEditControllerIid), &object),
            vst3::kResultOk);
  auto* controller = static_cast<vst3::IEditController*>(object);
  fakes::FakeHostStream controllerState;
  EXPECT_EQ(controller->vtbl->getState(controller, controllerState.Stream()), vst3::kResultOk);
  EXPECT_EQ(controllerState.data, saved.data);
  saved.position = 0;
  EXPECT_EQ(controller->vtbl->setComponentState(controller, saved.Stream()), vst3::kResultOk);
  EXPECT_EQ(controller->vtbl->setState(controller, nullptr), vst3::kResultFalse);
  fakes::FakeHostStream shortWrites;
  // A limit of 4 is less than even the six-byte "CORVAN" tag, so the state does not fit in one
  // write and getState has to report the failure.
  shortWrites.writeLimit = 4;
  EXPECT_EQ(component_->vtbl->getState(component_, shortWrites.Stream()), vst3::kResultFalse);
  controller->vtbl->base.unknown.release(controller);
}

// First an interface the component lacks, then the unit and program tables with one index past the
// end of each, and finally the reference count shared by the interfaces.
TEST_F(ComponentTest, UnitInfoListsTheFactoryProgramsOnTheComponentsCount) {
  void* object = nullptr;
  EXPECT_EQ(component_->vtbl->base.unknown.queryInterface(component_, iid(vst3::kIMidiMappingIid),
                                                          &object),
            vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(
      component_->vtbl->base.unknown.queryInterface(component_, iid(vst3::kIUnitInfoIid), &object),
      vst3::kResultOk);
  auto* units = static_cast<vst3::IUnitInfo*>(object);
  // The reference only shortens the calls. The table holds plain function pointers, so each call
  // still passes the object itself as its first argument.
  const auto& table = *units->vtbl;

  EXPECT_EQ(table.getUnitCount(units), 1);
  vst3::UnitInfo unit{};
  ASSERT_EQ(table.getUnitInfo(units, 0, &unit), vst3::kResultOk);
  EXPECT_EQ(unit.id, 0);
  // Unit 0 is the root unit, and -1 is the VST3 value for having no parent.
  EXPECT_EQ(unit.parentUnitId, -1);
  EXPECT_EQ(narrow(unit.name), "Tovra Reverb");
  EXPECT_EQ(unit.programListId, 0);
  EXPECT_EQ(table.getUnitInfo(units, 1, &unit), vst3::kInvalidArgument);

  EXPECT_EQ(table.getProgramListCount(units), 1);
  vst3::ProgramListInfo list{};
  ASSERT_EQ(table.getProgramListInfo(units, 0, &list), vst3::kResultOk);
  EXPECT_EQ(list.programCount, 5);
  EXPECT_EQ(narrow(list.name), "Tovra Reverb");
  vst3::String128 name{};
  // With five programs, index 4 is the last and 5 the first out of range. A bad index answers
  // kResultFalse, while a null name buffer answers kInvalidArgument.
  ASSERT_EQ(table.getProgramName(units, 0, 4, name), vst3::kResultOk);
  EXPECT_EQ(narrow(name), "Long");
  EXPECT_EQ(table.getProgramName(units, 0, 5, name), vst3::kResultFalse);
  EXPECT_EQ(table.getProgramName(units, 0, 0, nullptr), vst3::kInvalidArgument);

  EXPECT_EQ(table.getSelectedUnit(units), 0);
  EXPECT_EQ(table.selectUnit(units, 0), vst3::kResultOk);
  EXPECT_EQ(table.selectUnit(units, 1), vst3::kInvalidArgument);
  EXPECT_EQ(table.hasProgramPitchNames(units, 0, 0), vst3::kResultFalse);
  EXPECT_EQ(table.setUnitProgramData(units, 0, 0, nullptr), vst3::kNotImplemented);

  // The interface is the component's: the same object behind IComponent, on one count.
  void* again = nullptr;
  ASSERT_EQ(table.unknown.queryInterface(units, iid(vst3::kIComponentIid), &again),
            vst3::kResultOk);
  EXPECT_EQ(again, component_);
  // The pointer in again equals component_, so this gives back the reference that query took, not
  // the fixture's. Counting from the fixture's 2, the two queries make 4, this release leaves 3
  // and the next one 2.
  component_->vtbl->base.unknown.release(component_);
  EXPECT_EQ(table.unknown.release(units), 2u);  // the fixture's component and processor
}

}  // namespace
}  // namespace corvan::e2e
