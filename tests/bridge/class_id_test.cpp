// Class identifiers: the MD5 digest, the version and variant bits, case sensitivity.
#include "bridge/class_id.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/plugin/plugin.h"

namespace corvan::bridge {
namespace {

// Class identifiers are derived by hashing a plug-in's text identifier with MD5 and then
// overwriting the version and variant bits. The tests follow that path from the bare digest to the
// finished identifier and on to the plug-in info that exposes it. This helper prints each byte
// high nibble first, so expected values read in digest order.
std::string hex(const Digest& digest) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : digest) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

TEST(ClassIDTest, MD5MatchesTheRFC1321Vectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, expected] : vectors) {
    EXPECT_EQ(hex(md5(input)), expected) << "input \"" << input << "\"";
  }
}

// Only the high nibble of byte 6 and the top two bits of byte 8 change: b6 becomes 46, and 31
// becomes b1.
TEST(ClassIDTest, SetsVersionAndVariantBitsAndKeepsDigestOrder) {
  // Byte 6 already carries version 4; byte 8 changes from d6 to 96.
  EXPECT_EQ(hex(generateDeterministicUID("abc")), "900150983cd24fb096963f7d28e17f72");
  // md5("a") has byte 6 = b6 and byte 8 = 31: both are rewritten.
  EXPECT_EQ(hex(generateDeterministicUID("a")), "0cc175b9c0f146a8b1c399e269772661");
}

TEST(ClassIDTest, IdentifiersDifferingOnlyInCaseGiveDifferentIDs) {
  EXPECT_NE(generateDeterministicUID("audio.tovra.x"), generateDeterministicUID("Audio.Tovra.X"));
}

TEST(ClassIDTest, InfoValidatesAndDerivesTheSameID) {
  plugin::Info info{"abc", "Name", "", "", ""};
  // The returned error converts to true on failure, so false means that the identifier is valid.
  EXPECT_FALSE(info.ValidateUID());
  Digest expected = generateDeterministicUID("abc");
  plugin::Info::ClassID classID = info.UID();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), classID.bytes));

  plugin::Info empty;
  Error err = empty.ValidateUID();
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Text(), "plugin ID cannot be empty");
}

}  // namespace
}  // namespace corvan::bridge
