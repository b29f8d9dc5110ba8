// Registration, the vendor record and the factory handlers, as the factory table sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bridge/class_id.h"
#include "bridge/handlers.h"
#include "framework/plugin/registration.h"
#include "support/host/fake_processor.h"
#include "vst3/plugin_base.h"

namespace corvan::bridge {
namespace {

using testing::FakePlugin;

// Drives plugin registration and reads the result back through the Bridge factory handlers. The
// registered class list and the vendor record are shared by the whole process: a registration call
// changes them, and the handlers read them without being given any handle. What an earlier test
// registered can therefore still be there, so tests that look at the list first register a known
// one of their own. The fakes made here carry just an ID and a name, and the class ID a host would
// pass is derived from that ID string.
std::shared_ptr<FakePlugin> fakePlugin(const std::string& id, const std::string& name = "N") {
  return std::make_shared<FakePlugin>(id, name);
}

std::string classNameAt(int32_t index) {
  char cid[16];
  int32_t cardinality = 0;
  char name[64];
  // A failed lookup comes back as "-", so a missing class shows up as a plain string mismatch. The
  // null category is allowed and skips that output.
  if (BridgeGetClassInfo(index, cid, &cardinality, nullptr, name) != vst3::kResultOk) return "-";
  return name;
}

TEST(RegisterClassesTest, ErrorsHaveTheirTextsAndKeepThePreviousList) {
  // This successful registration is the baseline: the failing calls below must leave exactly this
  // one class in place.
  ASSERT_FALSE(plugin::RegisterClasses({fakePlugin("test.kept.a", "Kept A")}));
  // One object is used twice in the last row, so the clash arises at index 1, the second
  // occurrence. Error texts count plugins from 0.
  auto same = fakePlugin("test.same");
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<plugin::Plugin>> plugins;
    std::string text;
  };
  const Case cases[] = {
      {"empty list", {}, "register classes: at least one plugin is required"},
      {"nil at 1", {fakePlugin("test.x"), nullptr}, "register class 1: plugin is nil"},
      {"empty id at 0", {fakePlugin("")}, "register class 0: plugin ID cannot be empty"},
      {"same plugin twice", {same, same}, "register class 1: duplicate class ID for \"test.same\""},
  };
  for (const Case& test : cases) {
    // An Error converts to true when it holds a failure, so ASSERT_TRUE here means the
    // registration was refused.
    Error err = plugin::RegisterClasses(test.plugins);
    ASSERT_TRUE(err) << test.name;
    EXPECT_EQ(err.Text(), test.text) << test.name;
    EXPECT_EQ(BridgeCountClasses(), 1) << test.name;
    EXPECT_EQ(classNameAt(0), "Kept A") << test.name;
  }
}

TEST(RegisterClassesTest, EmptyIDErrorWrapsTheValidationError) {
  Error err = plugin::RegisterClasses({fakePlugin("")});
  Error validation = plugin::Info{}.ValidateUID();
  ASSERT_TRUE(err);
  // The text gains a "register class 0" prefix, yet Is still finds the underlying validation
  // error, so callers can test for the cause without comparing strings.
  EXPECT_TRUE(Is(err, validation));
}

TEST(RegisterClassesTest, SuccessReplacesTheWholeListInOrder) {
  ASSERT_FALSE(plugin::RegisterClasses({fakePlugin("test.one", "One")}));
  // Handlers must report registration order, not sorted order, hence B before A. "test.a" and
  // "Test.A" differ just in case and count as two classes, not as a duplicate.
  ASSERT_FALSE(plugin::RegisterClasses(
      {fakePlugin("test.b", "B"), fakePlugin("test.a", "A"), fakePlugin("Test.A", "A2")}));
  EXPECT_EQ(BridgeCountClasses(), 3);
  EXPECT_EQ(classNameAt(0), "B");
  EXPECT_EQ(classNameAt(1), "A");
  EXPECT_EQ(classNameAt(2), "A2");
}

TEST(GetClassInfoTest, WritesIDCardinalityCategoryAndCutName) {
  const std::string seventy(70, 'n');
  ASSERT_FALSE(plugin::RegisterClasses({fakePlugin("test.info", seventy)}));
  char cid[16] = {};
  int32_t cardinality = 0;
  char category[32];
  char name[64];
  // The non-zero fill makes the padding check below meaningful: the category has 18 characters,
  // and bytes 18 to 31 become zero only if the handler clears the rest of the field.
  std::memset(category, 0x55, sizeof(category));
  ASSERT_EQ(BridgeGetClassInfo(0, cid, &cardinality, category, name), vst3::kResultOk);
  Digest expected = generateDeterministicUID("test.info");
  EXPECT_EQ(std::memcmp(cid, expected.data(), 16), 0);
  EXPECT_EQ(cardinality, 0x7FFFFFFF);
  EXPECT_EQ(std::memcmp(category, "Audio Module Class", 18), 0);
  for (int index = 18; index < 32; ++index) EXPECT_EQ(category[index], 0) << index;
  // The name field holds 64 bytes, so the 70 characters are cut to 63 and the last byte stays free
  // for the terminator.
  EXPECT_EQ(std::string(name), std::string(63, 'n'));

  // Null category and name still give the id and the cardinality.
  std::memset(cid, 0, sizeof(cid));
  cardinality = 0;
  ASSERT_EQ(BridgeGetClassInfo(0, cid, &cardinality, nullptr, nullptr), vst3::kResultOk);
  EXPECT_EQ(std::memcmp(cid, expected.data(), 16), 0);
  EXPECT_EQ(cardinality, 0x7FFFFFFF);
}

TEST(GetClassInfoTest, OutOfRangeWritesNothing) {
  ASSERT_FALSE(plugin::RegisterClasses({fakePlugin("test.range")}));
  // With one class registered, index 0 is the sole valid one, so 1 checks the upper bound exactly
  // and -1 checks that negative indexes are rejected.
  for (int32_t index : {1, -1, 1000}) {
    char cid[16];
    std::memset(cid, 0x33, sizeof(cid));
    // The 7 and the 0x33 fill are markers: they survive only if a refused call leaves its outputs
    // alone.
    int32_t cardinality = 7;
    EXPECT_EQ(BridgeGetClassInfo(index, cid, &cardinality, nullptr, nullptr), vst3::kResultFalse);
    EXPECT_EQ(cardinality, 7);
    EXPECT_EQ(cid[0], 0x33);
  }
}

TEST(FactoryInfoTest, ProductRecordReplacesAllThreeFieldsOrNone) {
  plugin::SetFactoryInfo({"Before", "https://before", "mail@before"});
  // A product whose vendor record is entirely empty still registers its classes but keeps the
  // earlier factory info.
  plugin::Product emptyVendor{"Empty", {}, {fakePlugin("test.vendor.empty")}};
  ASSERT_FALSE(emptyVendor.Register());
  EXPECT_EQ(plugin::CurrentFactoryInfo().Vendor, "Before");
  EXPECT_EQ(plugin::CurrentFactoryInfo().Email, "mail@before");

  // One filled field is enough to replace the whole record, so the empty email overwrites
  // "mail@before" instead of letting it show through.
  plugin::Product partial{"Partial", {"Vendor", "https://v", ""}, {fakePlugin("test.vendor")}};
  ASSERT_FALSE(partial.Register());
  char vendor[64], url[256], email[128];
  std::memset(email, 0x41, sizeof(email));
  int32_t flags = 0;
  BridgeGetFactoryInfo(vendor, url, email, &flags);
  EXPECT_EQ(std::string(vendor), "Vendor");
  EXPECT_EQ(std::string(url), "https://v");
  // The buffer was filled with 0x41, so this proves that all 128 bytes are cleared, not just the
  // first.
  for (char byte : email) EXPECT_EQ(byte, '\0');
  EXPECT_EQ(flags, 16);
}

TEST(FactoryInfoTest, ProductErrorsNameTheProductAndEmptyClassesChangeNothing) {
  ASSERT_FALSE(plugin::RegisterClasses({fakePlugin("test.before.product")}));
  plugin::Product none{"Nothing", {"V", "", ""}, {}};
  // Having no classes is not an error for a product, unlike for RegisterClasses, which refuses an
  // empty list. The class registered before stays.
  EXPECT_FALSE(none.Register());
  EXPECT_EQ(BridgeCountClasses(), 1);

  plugin::Product broken{"Broken", {}, {fakePlugin("")}};
  Error err = broken.Register();
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Text(), "Broken: register class 0: plugin ID cannot be empty");
  EXPECT_EQ(BridgeCountClasses(), 1);
}

TEST(CreateInstanceTest, TwoCallsGiveTwoObjectsAndUnknownIDsGiveNull) {
  auto fake = fakePlugin("test.create");
  ASSERT_FALSE(plugin::RegisterClasses({fake}));
  Digest cid = generateDeterministicUID("test.create");
  auto* first =
      static_cast<vst3::FUnknown*>(BridgeCreateInstance(reinterpret_cast<const char*>(cid.data())));
  auto* second =
      static_cast<vst3::FUnknown*>(BridgeCreateInstance(reinterpret_cast<const char*>(cid.data())));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The caller gets the one reference to a new object, so a single release brings the count to 0.
  // The pointer must not be used afterwards.
  EXPECT_EQ(first->vtbl->release(first), 0u);
  EXPECT_EQ(second->vtbl->release(second), 0u);

  Digest other = generateDeterministicUID("test.unknown");
  EXPECT_EQ(BridgeCreateInstance(reinterpret_cast<const char*>(other.data())), nullptr);
  EXPECT_EQ(BridgeCreateInstance(nullptr), nullptr);
  // The flag is set on the plugin object that is already registered, so the same class ID that
  // worked above now yields null without a new registration.
  fake->declineCreation = true;
  EXPECT_EQ(BridgeCreateInstance(reinterpret_cast<const char*>(cid.data())), nullptr);
}

}  // namespace
}  // namespace corvan::bridge
