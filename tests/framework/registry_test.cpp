// The parameter registry.
#include "framework/param/registry.h"

#include <gtest/gtest.h>

#include "framework/param/builder.h"

namespace corvan::param {
namespace {

TEST(RegistryTest, KeepsRegistrationOrderAndFindsByID) {
  auto registry = NewRegistry();
  // ID 10 is registered before ID 3, so the index checks can tell registration order from order by
  // ID.
  auto b = New(10, "B").Build();
  auto a = New(3, "A").Default(0.25).Build();
  ASSERT_FALSE(registry->Add({b, a}));
  EXPECT_EQ(registry->Count(), 2);
  EXPECT_EQ(registry->GetByIndex(0), b.get());
  EXPECT_EQ(registry->GetByIndex(1), a.get());
  EXPECT_EQ(registry->GetByIndex(-1), nullptr);
  EXPECT_EQ(registry->GetByIndex(registry->Count()), nullptr);
  EXPECT_EQ(registry->Get(3), a.get());
  EXPECT_EQ(registry->Get(4), nullptr);
  auto [found, ok] = registry->GetOK(10);
  EXPECT_TRUE(ok);
  EXPECT_EQ(found, b.get());
  EXPECT_EQ(registry->GetNormalized(3), std::make_pair(0.25, true));
  // The flag is needed because 0.0 is also a valid value: an unknown ID gives the same number with
  // false.
  EXPECT_EQ(registry->GetNormalized(99), std::make_pair(0.0, false));
  auto all = registry->All();
  ASSERT_EQ(all.size(), 2u);
  // Comparing the shared pointers shows that All() returns the registered objects themselves, not
  // copies.
  EXPECT_EQ(all[0], b);
  EXPECT_EQ(all[1], a);
}

TEST(RegistryTest, DuplicateStopsTheCallAndKeepsEarlierOnes) {
  auto registry = NewRegistry();
  // Add works through the list in order and does not roll back. "Zero" and "One" stay, "Again"
  // fails on ID 1, and "Two" is never reached, which leaves a count of 2.
  Error err = registry->Add({New(0, "Zero").Build(), New(1, "One").Build(), New(1, "Again").Build(),
                             New(2, "Two").Build()});
  EXPECT_EQ(err.Text(), "parameter ID already registered: 1");
  EXPECT_TRUE(Is(err, ErrDuplicateID));
  EXPECT_EQ(registry->Count(), 2);
  EXPECT_EQ(registry->Get(1)->Name, "One");
  EXPECT_EQ(registry->Get(2), nullptr);
}

}  // namespace
}  // namespace corvan::param
