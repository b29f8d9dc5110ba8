// The class publication an adapter builds its registration on: its own records, its own rule
// for which two classes the host would confuse, and lists that stay readable once replaced.
#include "framework/plugin/class_publication.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/host/fake_processor.h"

namespace corvan::plugin {
namespace {

using testing::FakePlugin;

// A record whose host-visible name folds case, so two identifiers can differ and still collide.
struct foldedRecord {
  std::string folded;
  std::string name;
};

std::string fold(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One per process, as in an adapter: published lists live until the binary unloads.
constinit ClassPublication<foldedRecord> publication;

Error publishFolded(const std::vector<std::shared_ptr<Plugin>>& plugins) {
  return publication.publishClasses(
      plugins,
      [](const std::shared_ptr<Plugin>&, const Info& info) {
        return foldedRecord{fold(info.ID), info.Name};
      },
      [](const foldedRecord& earlier, const foldedRecord& record) {
        return earlier.folded == record.folded;
      });
}

TEST(ClassPublicationTest, TheAdaptersRuleDecidesDuplicatesAndNamesTheIdentifier) {
  const auto* before = publication.current();
  Error err = publishFolded(
      {std::make_shared<FakePlugin>("dev.A", "one"), std::make_shared<FakePlugin>("dev.a", "two")});
  EXPECT_EQ(err.Text(), "register class 1: duplicate class ID for \"dev.a\"");
  EXPECT_EQ(publication.current(), before);
}

TEST(ClassPublicationTest, AReplacedListStaysReadableWithItsRecords) {
  ASSERT_FALSE(publishFolded({std::make_shared<FakePlugin>("dev.First", "first")}));
  const auto* first = publication.current();
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(publishFolded({std::make_shared<FakePlugin>("dev.b", "second"),
                              std::make_shared<FakePlugin>("dev.c", "third")}));
  ASSERT_NE(publication.current(), first);
  ASSERT_EQ(publication.current()->size(), 2u);
  EXPECT_EQ((*publication.current())[1].name, "third");
  // A reader that took the first list before the second registration still walks it.
  ASSERT_EQ(first->size(), 1u);
  EXPECT_EQ((*first)[0].folded, "dev.first");
  EXPECT_EQ((*first)[0].name, "first");
}

}  // namespace
}  // namespace corvan::plugin
