// The factory-program list as the host sees it: the program list and unit info handlers, the
// selection parameter among the controller's parameters, and lists that make creation fail.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bridge/strings.h"
#include "controller_fixture.h"

namespace corvan::bridge {
namespace {

// Reads one factory list of five programs back through three groups of bridge calls: the
// BridgeFactoryProgram functions, the BridgeUnitInfo functions, and the ordinary parameter calls
// for the selection parameter. SetUp only fills plugin_->setup; the list takes effect in create,
// so a test that needs another list changes the setup before creating. A list that cannot be used
// shows at that moment, as id 0 and a line on stderr. The groups refuse with different codes,
// which the tests pin down.
class ProgramListTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    plugin_->setup.programs = fivePrograms();
  }
};

TEST_F(ProgramListTest, ReportsOneListWithItsNames) {
  ComponentID id = create();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(BridgeFactoryProgramListCount(id), 1);

  vst3::ProgramListInfo list;
  // Filled with 0xAB so that any byte the call leaves unwritten shows up as garbage instead of
  // passing for zero.
  std::memset(&list, 0xAB, sizeof(list));
  ASSERT_EQ(BridgeFactoryProgramListInfo(id, &list), vst3::kResultOk);
  EXPECT_EQ(list.id, 0);
  EXPECT_EQ(takeUTF16(list.name, 128), "Factory");
  // "Factory" takes indexes 0 to 6 and its terminator index 7, so 8 is the first unit beyond the
  // text.
  EXPECT_EQ(list.name[8], 0);  // the record was zeroed before it was filled
  EXPECT_EQ(list.programCount, 5);

  const char* names[] = {"Room", "Hall", "Default", "Plate", "Long"};
  for (int32_t program = 0; program < 5; ++program) {
    vst3::String128 name{};
    ASSERT_EQ(BridgeFactoryProgramName(id, 0, program, name), vst3::kResultOk);
    EXPECT_EQ(takeUTF16(name, 128), names[program]);
  }
}

TEST_F(ProgramListTest, RefusesOtherListsIndexesAndMissingBuffers) {
  ComponentID id = create();
  vst3::String128 name;
  // A marker that must survive the three refused calls below. Their arguments sit just outside the
  // valid range: list 1, and programs 5 and -1 where 0 to 4 exist.
  name[0] = u'#';
  EXPECT_EQ(BridgeFactoryProgramName(id, 1, 0, name), vst3::kResultFalse);
  EXPECT_EQ(BridgeFactoryProgramName(id, 0, 5, name), vst3::kResultFalse);
  EXPECT_EQ(BridgeFactoryProgramName(id, 0, -1, name), vst3::kResultFalse);
  EXPECT_EQ(name[0], u'#');
  EXPECT_EQ(BridgeFactoryProgramName(id, 0, 0, nullptr), vst3::kResultFalse);
  EXPECT_EQ(BridgeFactoryProgramListInfo(id, nullptr), vst3::kResultFalse);
}

TEST_F(ProgramListTest, UnitInfoShowsTheRootUnitWithTheList) {
  ComponentID id = create();
  vst3::UnitInfo unit;
  std::memset(&unit, 0xAB, sizeof(unit));
  ASSERT_EQ(BridgeUnitInfoGetUnitInfo(id, 0, &unit), vst3::kResultOk);
  EXPECT_EQ(unit.id, 0);
  // In VST3 a parent id of -1 means the unit has no parent, which makes unit 0 the root.
  EXPECT_EQ(unit.parentUnitId, -1);
  EXPECT_EQ(takeUTF16(unit.name, 128), "Factory");
  EXPECT_EQ(unit.name[100], 0);
  EXPECT_EQ(unit.programListId, 0);

  vst3::ProgramListInfo list{};
  vst3::String128 name{};
  struct Case {
    const char* name;
    vst3::tresult result;
    vst3::tresult expected;
  };
  // The calls run while this array is initialized, in the order written. The refused calls for
  // list 1 come after the good ones and share their buffers, so the checks after the loop also
  // show that a refusal leaves an earlier answer intact. Null records and wrong indexes give
  // kInvalidArgument, but a name from an unknown list gives kResultFalse.
  const Case cases[] = {
      {"unit 1", BridgeUnitInfoGetUnitInfo(id, 1, &unit), vst3::kInvalidArgument},
      {"unit record null", BridgeUnitInfoGetUnitInfo(id, 0, nullptr), vst3::kInvalidArgument},
      {"list 0", BridgeUnitInfoGetProgramListInfo(id, 0, &list), vst3::kResultOk},
      {"list 1", BridgeUnitInfoGetProgramListInfo(id, 1, &list), vst3::kInvalidArgument},
      {"list record null", BridgeUnitInfoGetProgramListInfo(id, 0, nullptr),
       vst3::kInvalidArgument},
      {"name", BridgeUnitInfoGetProgramName(id, 0, 4, name), vst3::kResultOk},
      {"name buffer null", BridgeUnitInfoGetProgramName(id, 0, 4, nullptr), vst3::kInvalidArgument},
      {"name of list 1", BridgeUnitInfoGetProgramName(id, 1, 4, name), vst3::kResultFalse},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.result, test.expected);
  }
  EXPECT_EQ(list.programCount, 5);
  EXPECT_EQ(takeUTF16(name, 128), "Long");
}

TEST_F(ProgramListTest, TheComponentObjectAnswersIUnitInfoOnlyWithPrograms) {
  ComponentID withPrograms = create();
  // Cleared between the two creations: the first instance keeps answering IUnitInfo, so the list
  // is tied to the instance and not looked up in the setup later.
  plugin_->setup.programs.reset();
  ComponentID without = create();
  EXPECT_EQ(BridgeFactoryProgramListCount(without), 0);
  vst3::UnitInfo unit{};
  EXPECT_EQ(BridgeUnitInfoGetUnitInfo(without, 0, &unit), vst3::kResultFalse);
  vst3::ProgramListInfo list{};
  EXPECT_EQ(BridgeUnitInfoGetProgramListInfo(without, 0, &list), vst3::kResultFalse);

  const auto queryUnitInfo = [](vst3::IComponent* object) {
    void* answer = nullptr;
    vst3::tresult result = object->vtbl->base.unknown.queryInterface(
        object, reinterpret_cast<const char*>(vst3::kIUnitInfoIid.bytes), &answer);
    // Through the object: the sub-record shares its count.
    if (answer != nullptr) object->vtbl->base.unknown.release(object);
    return result;
  };
  // The lookups below rely on creation order: index 0 has programs, index 1 does not.
  ASSERT_EQ(objects_.size(), 2u);
  EXPECT_EQ(queryUnitInfo(objects_[0]), vst3::kResultOk);
  EXPECT_EQ(queryUnitInfo(objects_[1]), vst3::kNoInterface);
  EXPECT_NE(withPrograms, without);
}

TEST_F(ProgramListTest, AnIDThatNamesNothingHasNoPrograms) {
  ComponentID released = create();
  releaseAll();
  vst3::UnitInfo unit{};
  vst3::ProgramListInfo list{};
  vst3::String128 name{};
  // Id 0 is what a failed creation returns, and the other id was valid until releaseAll. With
  // either, the unit info calls answer kResultFalse, not the kInvalidArgument they give a live
  // instance for a wrong index.
  for (ComponentID id : {ComponentID{0}, released}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(BridgeFactoryProgramListCount(id), 0);
    EXPECT_EQ(BridgeFactoryProgramListInfo(id, &list), vst3::kResultFalse);
    EXPECT_EQ(BridgeFactoryProgramName(id, 0, 0, name), vst3::kResultFalse);
    EXPECT_EQ(BridgeUnitInfoGetUnitInfo(id, 0, &unit), vst3::kResultFalse);
    EXPECT_EQ(BridgeUnitInfoGetProgramListInfo(id, 0, &list), vst3::kResultFalse);
    EXPECT_EQ(BridgeUnitInfoGetProgramName(id, 0, 0, name), vst3::kResultFalse);
  }
}

TEST_F(ProgramListTest, TheSelectionParameterJoinsTheControllerParameters) {
  ComponentID id = create();
  // The selection parameter is added after the other three, so it is found at index 3.
  ASSERT_EQ(BridgeEditControllerGetParameterCount(id), 4);
  vst3::ParameterInfo info{};
  ASSERT_EQ(BridgeEditControllerGetParameterInfo(id, 3, &info), vst3::kResultOk);
  EXPECT_EQ(info.id, kProgramID);
  EXPECT_EQ(takeUTF16(info.title, 128), "Program");
  // Steps are the gaps between programs: five programs give 4.
  EXPECT_EQ(info.stepCount, 4);
  // Default index 2 divided by 4 steps is 0.5.
  EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.5);
  EXPECT_EQ(info.flags, vst3::ParameterInfo::kCanAutomate | vst3::ParameterInfo::kIsList |
                            vst3::ParameterInfo::kIsProgramChange);
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id, kProgramID), 0.5);
  vst3::String128 text{};
  // 0.75 times 4 steps is index 3, the fourth name.
  ASSERT_EQ(BridgeEditControllerGetParamStringByValue(id, kProgramID, 0.75, text), vst3::kResultOk);
  EXPECT_EQ(takeUTF16(text, 128), "Plate");
  // Creation shows the default program without loading it.
  EXPECT_TRUE(probe().appliedPrograms.empty());
}

TEST_F(ProgramListTest, AnInvalidListMakesCreationFail) {
  struct Case {
    const char* name;
    plugin::FactoryProgramList list;
    std::string diagnostic;
  };
  // Used with 5, one past the last valid index 4, and with -1, so both ends of the range are
  // covered.
  auto withDefault = [](int32_t index) {
    plugin::FactoryProgramList list = fivePrograms();
    list.DefaultIndex = index;
    return list;
  };
  auto withEmptyName = [] {
    plugin::FactoryProgramList list = fivePrograms();
    // The index cleared here is the one the diagnostic has to name: "factory program 3".
    list.Names[3].clear();
    return list;
  };
  const Case cases[] = {
      {"empty list name",
       {0, "", kProgramID, {"A"}, 0},
       "corvan: invalid factory program list: invalid argument\n"},
      {"negative list id",
       {-1, "List", kProgramID, {"A"}, 0},
       "corvan: invalid factory program list: invalid argument\n"},
      {"default beyond the names", withDefault(5),
       "corvan: invalid factory program list: invalid argument\n"},
      {"negative default", withDefault(-1),
       "corvan: invalid factory program list: invalid argument\n"},
      {"no names",
       {0, "List", kProgramID, {}, 0},
       "corvan: invalid factory program list: invalid argument\n"},
      {"empty program name", withEmptyName(),
       "corvan: empty name for factory program 3: invalid argument\n"},
      {"parameter id already taken",
       {0, "List", kMixID, {"A"}, 0},
       "corvan: register factory program parameter: parameter ID already registered: 11\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Has to be set before create, which is where the list is checked.
    plugin_->setup.programs = test.list;
    ::testing::internal::CaptureStderr();
    // Runs inside the stderr capture, so the text compared next belongs to this creation alone.
    EXPECT_EQ(create(), 0u);
    // Compares the whole output, so a second message or a missing line end fails as well.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), test.diagnostic);
  }
}

}  // namespace
}  // namespace corvan::bridge
