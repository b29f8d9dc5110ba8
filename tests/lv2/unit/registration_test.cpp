// The registration functions of an LV2 binary: the checks, the messages and the publication.
#include "framework/plugin/registration.h"

#include <gtest/gtest.h>

#include "lv2/class_list.h"
#include "lv2/unit/fixture_plugin.h"

namespace corvan::lv2 {
namespace {

using testing::fixturePlugin;

TEST(Registration, RefusedListsKeepThePublishedOne) {
  const std::vector<std::shared_ptr<plugin::Plugin>> good = {
      std::make_shared<fixturePlugin>("dev.example.a"),
      std::make_shared<fixturePlugin>("dev.example.b")};
  // Publishes the list that each refused registration below has to leave in place.
  ASSERT_FALSE(plugin::RegisterClasses(good));
  struct Case {
    std::vector<std::shared_ptr<plugin::Plugin>> plugins;
    const char* text;
  };
  // The number in a message is the position of the entry at fault: a valid first plugin followed
  // by a null one gives 1, and of two equal IDs the second is reported.
  const std::vector<Case> cases = {
      {{}, "register classes: at least one plugin is required"},
      {{std::make_shared<fixturePlugin>("dev.example.c"), nullptr},
       "register class 1: plugin is nil"},
      {{std::make_shared<fixturePlugin>("")}, "register class 0: plugin ID cannot be empty"},
      {{std::make_shared<fixturePlugin>("dev.example.c"),
        std::make_shared<fixturePlugin>("dev.example.c")},
       "register class 1: duplicate class ID for \"dev.example.c\""},
  };
  for (const Case& c : cases) {
    const Error err = plugin::RegisterClasses(c.plugins);
    ASSERT_TRUE(err) << c.text;
    EXPECT_EQ(err.Text(), c.text);
    // Fetched again after each refusal. Registration is all or nothing, so the valid
    // "dev.example.c" that precedes a bad entry must not show up here either.
    const RegisteredClassList* list = registeredClasses();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u) << c.text;
    EXPECT_EQ((*list)[0].info.ID, "dev.example.a");
    EXPECT_EQ((*list)[1].info.ID, "dev.example.b");
  }
}

TEST(Registration, ProductSetsTheVendorAndPrefixesItsErrors) {
  plugin::Product product{
      "Fixture", {"Example", "https://example.dev", ""}, {std::make_shared<fixturePlugin>()}};
  ASSERT_FALSE(product.Register());
  EXPECT_EQ(plugin::CurrentFactoryInfo().URL, "https://example.dev");
  // A successful registration replaces the list instead of adding to it, so one entry remains even
  // if the test above has published two in this process.
  ASSERT_EQ(registeredClasses()->size(), 1u);
  EXPECT_EQ((*registeredClasses())[0].info.Name, "Fixture");

  // The inner message still counts from the failing entry, here 0, and the product's name goes in
  // front of it.
  plugin::Product broken{"Broken", {}, {nullptr}};
  EXPECT_EQ(broken.Register().Text(), "Broken: register class 0: plugin is nil");
}

}  // namespace
}  // namespace corvan::lv2
