// A host's null pointers on every table slot that takes one: each slot answers with a result
// code (kInvalidArgument for a null out-pointer or iid), writes nothing and leaves the object
// working, instead of crashing the host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "table_fixture.h"
#include "tables/memory_stream.h"
#include "vst3/audio_processor.h"
#include "vst3/edit_controller.h"
#include "vst3/unit_info.h"

namespace corvan::tables {
namespace {

// Calls table slots with null arguments and compares the answers with expected codes. A NullCase
// pairs a slot's name with a deferred call and its result; a test first collects its cases in a
// vector, then run executes them in order, so one object goes through the whole series. The
// factory and component tests then make normal calls to show that the object still works. The
// fixture owns a single component reference, and its count must still be 1 when the test ends.
struct NullCase {
  std::string slot;
  std::function<vst3::tresult()> call;
  vst3::tresult expected;
};

// Holds one component under two types: component_ for calls through its table, and record_ for
// reaching the other interfaces stored in the same object.
class NullArgumentTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    component_ = static_cast<vst3::IComponent*>(createAs(vst3::kIComponentIid));
    ASSERT_NE(component_, nullptr);
    // The cast relies on the IComponent part lying at the very start of Component.
    record_ = reinterpret_cast<Component*>(component_);
  }
  void TearDown() override {
    EXPECT_EQ(countOf(component_), 1);  // no slot took or dropped a reference
    // This gives back the reference from createAs. The count has to be read first, because the
    // object may be gone afterwards.
    release(component_);
    TableTest::TearDown();
  }

  // queryInterface of `object` with a null out-pointer, and with a null iid (whose out-pointer
  // must come back null).
  void addQueryCases(std::vector<NullCase>& cases, const std::string& name, void* object) {
    const vst3::FUnknownVtbl* table = unknownOf(object);
    // The lambdas capture by value because they run later, after this function's locals are gone.
    // The iid is a supported one, so the null out-pointer is the only thing wrong with the call.
    cases.push_back(
        {name + ".queryInterface(iid, null)",
         [=] { return table->queryInterface(object, iid(vst3::kFUnknownIid), nullptr); },
         vst3::kInvalidArgument});
    cases.push_back({name + ".queryInterface(null, obj)",
                     [=] {
                       // A non-null start value shows whether the slot cleared the pointer. If it
                       // did not, the lambda returns kInternalError, which differs from the
                       // expected code and fails the case.
                       void* answer = reinterpret_cast<void*>(1);
                       vst3::tresult result = table->queryInterface(object, nullptr, &answer);
                       return answer == nullptr ? result : vst3::kInternalError;
                     },
                     vst3::kInvalidArgument});
  }

  static void run(const std::vector<NullCase>& cases) {
    // EXPECT lets the remaining cases run after a mismatch, and the slot name tells which one
    // failed.
    for (const NullCase& c : cases) EXPECT_EQ(c.call(), c.expected) << c.slot;
  }

  vst3::IComponent* component_ = nullptr;
  Component* record_ = nullptr;
};

TEST_F(NullArgumentTest, FactorySlots) {
  vst3::IPluginFactory* factory = factory_;
  const vst3::IPluginFactoryVtbl* table = factory->vtbl;
  std::vector<NullCase> cases;
  addQueryCases(cases, "factory", factory);
  // The class id and interface id are the usable ones, and each createInstance case replaces just
  // one argument with null, so a failure points at a single check.
  const char* classID = cid();
  const char* componentIID = iid(vst3::kIComponentIid);
  cases.push_back({"getFactoryInfo(null)", [=] { return table->getFactoryInfo(factory, nullptr); },
                   vst3::kInvalidArgument});
  cases.push_back({"getClassInfo(0, null)",
                   [=] { return table->getClassInfo(factory, 0, nullptr); },
                   vst3::kInvalidArgument});
  cases.push_back({"createInstance(cid, iid, null)",
                   [=] { return table->createInstance(factory, classID, componentIID, nullptr); },
                   vst3::kInvalidArgument});
  cases.push_back({"createInstance(null, iid, obj)",
                   [=] {
                     void* object = nullptr;
                     return table->createInstance(factory, nullptr, componentIID, &object);
                   },
                   vst3::kInvalidArgument});
  cases.push_back({"createInstance(cid, null, obj)",
                   [=] {
                     void* object = nullptr;
                     return table->createInstance(factory, classID, nullptr, &object);
                   },
                   vst3::kInvalidArgument});
  run(cases);
  // The factory still answers.
  vst3::PFactoryInfo info{};
  EXPECT_EQ(table->getFactoryInfo(factory, &info), vst3::kResultOk);
  // The struct started zeroed, so a 16 here must have been filled in by this call.
  EXPECT_EQ(info.flags, 16);
}

TEST_F(NullArgumentTest, ComponentSlots) {
  vst3::IComponent* component = component_;
  // Taking addresses inside the record adds no references, unlike queryInterface, so there is
  // nothing to release for these pointers and the count stays at 1.
  void* processorObject = &record_->audioProcessor;
  void* controllerObject = &record_->editController;
  auto* processor = static_cast<vst3::IAudioProcessor*>(processorObject);
  auto* controller = static_cast<vst3::IEditController*>(controllerObject);
  auto* mapping = reinterpret_cast<vst3::IMidiMapping*>(&record_->midiMapping);
  auto* units = reinterpret_cast<vst3::IUnitInfo*>(&record_->programs);
  std::vector<NullCase> cases;
  // The null query checks run on all five interfaces because each has its own table and so its own
  // queryInterface slot.
  addQueryCases(cases, "IComponent", component);
  addQueryCases(cases, "IAudioProcessor", processor);
  addQueryCases(cases, "IEditController", controller);
  addQueryCases(cases, "IMidiMapping", mapping);
  addQueryCases(cases, "IUnitInfo", units);
  const vst3::IComponentVtbl* c = component->vtbl;
  const vst3::IAudioProcessorVtbl* a = processor->vtbl;
  const vst3::IEditControllerVtbl* e = controller->vtbl;
  const vst3::IUnitInfoVtbl* u = units->vtbl;
  // Two codes recur below. A slot given a null stream, setup or process block is expected to
  // refuse with kResultFalse, while kInvalidArgument appears where a null result or text pointer
  // is rejected.
  const vst3::tresult invalid = vst3::kInvalidArgument;
  const vst3::tresult refused = vst3::kResultFalse;
  // Moves a case into the list. It holds the list by reference, while the calls passed to it copy
  // their pointers.
  auto add = [&](std::string slot, std::function<vst3::tresult()> call, vst3::tresult expected) {
    cases.push_back({std::move(slot), std::move(call), expected});
  };
  // kNotImplemented is expected here although the out-pointer is null: the caller learns that the
  // slot offers nothing, not that its argument was wrong.
  add(
      "getControllerClassId(null)", [=] { return c->getControllerClassId(component, nullptr); },
      vst3::kNotImplemented);
  add(
      "getBusInfo(.., null)", [=] { return c->getBusInfo(component, 0, 0, 0, nullptr); }, invalid);
  add(
      "getRoutingInfo(null, null)", [=] { return c->getRoutingInfo(component, nullptr, nullptr); },
      vst3::kNotImplemented);
  add(
      "IComponent.setState(null)", [=] { return c->setState(component, nullptr); }, refused);
  add(
      "IComponent.getState(null)", [=] { return c->getState(component, nullptr); }, refused);
  // The counts of 1 promise an entry behind each null array, so a slot that trusted them would
  // read through null.
  add(
      "setBusArrangements(null, 1, null, 1)",
      [=] { return a->setBusArrangements(processor, nullptr, 1, nullptr, 1); }, refused);
  add(
      "getBusArrangement(.., null)", [=] { return a->getBusArrangement(processor, 1, 0, nullptr); },
      invalid);
  add(
      "setupProcessing(null)", [=] { return a->setupProcessing(processor, nullptr); }, refused);
  add(
      "process(null)", [=] { return a->process(processor, nullptr); }, refused);
  add(
      "setComponentState(null)", [=] { return e->setComponentState(controller, nullptr); },
      refused);
  add(
      "IEditController.setState(null)", [=] { return e->setState(controller, nullptr); }, refused);
  add(
      "IEditController.getState(null)", [=] { return e->getState(controller, nullptr); }, refused);
  add(
      "getParameterInfo(0, null)", [=] { return e->getParameterInfo(controller, 0, nullptr); },
      invalid);
  add(
      "getParamStringByValue(.., null)",
      [=] { return e->getParamStringByValue(controller, 0, 0.5, nullptr); }, invalid);
  // This case and the next null one pointer each, so both the text and the value pointer are shown
  // to be checked.
  add(
      "getParamValueByString(.., null, value)",
      [=] {
        double value = 0;
        return e->getParamValueByString(controller, 0, nullptr, &value);
      },
      invalid);
  add(
      "getParamValueByString(.., text, null)",
      [=] {
        // The text is a terminated "1", an ordinary input, which leaves the null value pointer as
        // the only reason to reject the call.
        vst3::TChar text[] = {u'1', 0};
        return e->getParamValueByString(controller, 0, text, nullptr);
      },
      invalid);
  // createView returns a pointer and not a result code, so the lambda turns the expected null into
  // 0 and anything else into kInternalError.
  add(
      "createView(null)",
      [=] { return e->createView(controller, nullptr) == nullptr ? 0 : vst3::kInternalError; }, 0);
  add(
      "getMidiControllerAssignment(.., null)",
      [=] { return mapping->vtbl->getMidiControllerAssignment(mapping, 0, 0, 7, nullptr); },
      invalid);
  add(
      "getUnitInfo(0, null)", [=] { return u->getUnitInfo(units, 0, nullptr); }, invalid);
  add(
      "getProgramListInfo(0, null)", [=] { return u->getProgramListInfo(units, 0, nullptr); },
      invalid);
  add(
      "getProgramName(0, 0, null)", [=] { return u->getProgramName(units, 0, 0, nullptr); },
      invalid);
  // This slot and the next two answer kResultFalse for their null pointers, unlike the three
  // before them, which answer kInvalidArgument.
  add(
      "getProgramInfo(0, 0, null, null)",
      [=] { return u->getProgramInfo(units, 0, 0, nullptr, nullptr); }, refused);
  add(
      "getProgramPitchName(.., null)",
      [=] { return u->getProgramPitchName(units, 0, 0, 60, nullptr); }, refused);
  add(
      "getUnitByBus(.., null)", [=] { return u->getUnitByBus(units, 0, 0, 0, 0, nullptr); },
      refused);
  add(
      "setUnitProgramData(.., null)", [=] { return u->setUnitProgramData(units, 0, 0, nullptr); },
      vst3::kNotImplemented);
  // Nothing has been called until this point; the lines above only filled the list.
  run(cases);

  // The instance still works after all of them.
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 256, 48000};
  // The same slot refused a null setup a moment ago, so success here shows the refusal left
  // nothing behind that blocks a proper call.
  EXPECT_EQ(a->setupProcessing(processor, &setup), vst3::kResultOk);
  void* again = nullptr;
  EXPECT_EQ(c->base.unknown.queryInterface(component, iid(vst3::kIEditControllerIid), &again),
            vst3::kResultOk);
  // The query must lead to the same address that was taken from the record, so the cases above did
  // use the real controller interface.
  EXPECT_EQ(again, controllerObject);
  // The successful query added a reference; keeping it would make TearDown count 2.
  release(again);
}

// The stream is separate from the fixture's component. The fixture is used for its query cases and
// its run helper.
TEST_F(NullArgumentTest, MemoryStreamSlots) {
  MemoryStream* stream = memory_stream_new(1);
  ASSERT_NE(stream, nullptr);
  std::vector<NullCase> cases;
  addQueryCases(cases, "memory stream", stream);
  // The length of 4 matters: with a length of zero, a null buffer is accepted.
  cases.push_back({"read(null, 4, count)",
                   [=] {
                     vst3::int32 count = 0;
                     return memory_stream_read(stream, nullptr, 4, &count);
                   },
                   vst3::kInvalidArgument});
  cases.push_back({"write(null, 4, count)",
                   [=] {
                     vst3::int32 count = 0;
                     return memory_stream_write(stream, nullptr, 4, &count);
                   },
                   vst3::kInvalidArgument});
  cases.push_back(
      {"tell(null)", [=] { return memory_stream_tell(stream, nullptr); }, vst3::kInvalidArgument});
  // For seek the result pointer is optional, so null is fine. For tell the position is the only
  // thing to deliver, so null is rejected.
  cases.push_back({"seek(0, 0, null)", [=] { return memory_stream_seek(stream, 0, 0, nullptr); },
                   vst3::kResultOk});
  cases.push_back(
      {"null object", [] { return memory_stream_tell(nullptr, nullptr); }, vst3::kInvalidArgument});
  run(cases);
  // The rejected queries must not have taken references, so the one from creation is all that is
  // left.
  EXPECT_EQ(stream->refCount, 1u);
  memory_stream_release(stream);
}

}  // namespace
}  // namespace corvan::tables
