// The product's registration: vendor record and both classes, in order.
#include "framework/plugin/registration.h"

#include <gtest/gtest.h>

#include "tovra/product/tovra_reverb_class.h"

namespace tovra::product {
namespace {

// Checks the product record that describes the plug-in to a host: first the record as built, with
// its vendor data and two classes, then the factory information reported once the record has been
// registered. The order of the classes matters because they are looked up by index.
TEST(ProductRegistrationTest, RecordNamesTheVendorAndBothClassesInOrder) {
  corvan::plugin::Product record = product();
  EXPECT_EQ(record.Name, "TovraReverb");
  EXPECT_EQ(record.Factory.Vendor, "Tovra Audio");
  EXPECT_EQ(record.Factory.URL, "https://tovra.audio");
  EXPECT_EQ(record.Factory.Email, "");
  ASSERT_EQ(record.Classes.size(), 2u);
  struct Expected {
    const char* id;
    const char* name;
  };
  const Expected expected[] = {{"audio.tovra.tovrareverb", "Tovra Reverb"},
                               {"audio.tovra.tovrareverb.retained", "Tovra Reverb (Retained)"}};
  for (size_t index = 0; index < 2; ++index) {
    corvan::plugin::Info info = record.Classes[index]->GetInfo();
    EXPECT_EQ(info.ID, expected[index].id);
    EXPECT_EQ(info.Name, expected[index].name);
    EXPECT_EQ(info.Version, "1.0.0");
    EXPECT_EQ(info.Vendor, "Tovra Audio");
    EXPECT_EQ(info.Category, "Fx|Reverb");
    // Beyond its description, a class must also be able to build a processor.
    EXPECT_NE(record.Classes[index]->CreateProcessor(), nullptr);
  }
}

TEST(ProductRegistrationTest, RegistersAndReportsTheVendor) {
  // Register returns an error that is false on success. It has to run before the factory
  // information is read back below.
  ASSERT_FALSE(product().Register());
  corvan::plugin::FactoryInfo info = corvan::plugin::CurrentFactoryInfo();
  EXPECT_EQ(info.Vendor, "Tovra Audio");
  EXPECT_EQ(info.URL, "https://tovra.audio");
  EXPECT_EQ(info.Email, "");
}

}  // namespace
}  // namespace tovra::product
