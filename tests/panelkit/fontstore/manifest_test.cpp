// ParseManifest: comments, fields, sizes, line numbers and messages; the carried manifest
// lists the two embedded fonts with their real digests and sizes.
#include "panelkit/fontstore/manifest.h"

#include <gtest/gtest.h>
#include <sha2.h>

#include <string>

#include "panelkit/fontstore/embedded.h"

namespace corvan::fontstore {
namespace {

// A SHA-256 digest is 64 hexadecimal digits, so this has a valid form. The parser checks only the
// form and does not compare it with a file.
const std::string digest(64, 'a');

// Runs of spaces and tabs separate the fields, a carriage return at the end is dropped, and the
// last line needs no newline. A leading plus is allowed, so "+7" reads as 7, and a size of 0 is
// valid. Upper-case digests are kept as written.
TEST(ManifestTest, ReadsEntriesAndSkipsComments) {
  const std::string text = "# header\n\n   \t\n  # indented comment\r\n" + digest +
                           " 12 store/a.ttf staged/a.ttf\n\t" + std::string(64, 'F') +
                           "\t+7   b.ttf  c.ttf \r\n" + digest + " 0 x y";
  auto [entries, err] = ParseManifest(text);
  ASSERT_FALSE(err) << err.Text();
  const std::vector<Entry> expected = {{digest, 12, "store/a.ttf", "staged/a.ttf"},
                                       {std::string(64, 'F'), 7, "b.ttf", "c.ttf"},
                                       {digest, 0, "x", "y"}};
  EXPECT_EQ(entries, expected);
  EXPECT_TRUE(ParseManifest("").value.empty());
  EXPECT_FALSE(ParseManifest("").err);
}

TEST(ManifestTest, RejectsMalformedLinesWithTheirNumber) {
  const std::string fields = "want SHA-256, size, store path and staged path";
  struct malformed {
    std::string text;
    std::string message;
  };
  const malformed cases[] = {
      {digest + " 12 a", "fontstore: manifest line 1: " + fields},
      {"# one\n\n" + digest + " 12 a b c", "fontstore: manifest line 3: " + fields},
      {std::string(63, 'a') + " 12 a b", "fontstore: manifest line 1: " + fields},
      {std::string(65, 'a') + " 12 a b", "fontstore: manifest line 1: " + fields},
      {std::string(63, 'a') + "g 12 a b", "fontstore: manifest line 1: " + fields},
      {"#\n" + digest + " 12x a b",
       "fontstore: manifest line 2: size \"12x\" is not a decimal number"},
      {digest + " 0x10 a b", "fontstore: manifest line 1: size \"0x10\" is not a decimal number"},
      {digest + " + a b", "fontstore: manifest line 1: size \"+\" is not a decimal number"},
      {digest + " 9223372036854775808 a b",
       "fontstore: manifest line 1: size \"9223372036854775808\" is out of range"},
      {digest + " -5 a b", "fontstore: manifest line 1: size \"-5\" is negative"},
      // The first bad line decides, even when good lines follow.
      {digest + " 1 a b\n" + digest + " 1 a\n" + digest + " 1 a b",
       "fontstore: manifest line 2: " + fields},
  };
  for (const malformed& c : cases) {
    auto [entries, err] = ParseManifest(c.text);
    EXPECT_EQ(err.Text(), c.message) << c.text;
    // An error discards the good lines read before it as well, so a caller never sees part of a
    // manifest.
    EXPECT_TRUE(entries.empty()) << c.text;
  }
  // This is the largest signed 64-bit value; the rejected size above is exactly one more.
  auto [largest, err] = ParseManifest(digest + " 9223372036854775807 a b");
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(largest.at(0).Size, INT64_MAX);
}

// SHA256Data writes lower-case hexadecimal digits and a closing zero byte into the buffer. The
// return copies them into a string before the local array goes away.
std::string sha256(std::span<const uint8_t> bytes) {
  char text[SHA256_DIGEST_STRING_LENGTH];
  SHA256Data(bytes.data(), bytes.size(), text);
  return text;
}

TEST(ManifestTest, TheCarriedManifestListsTheEmbeddedFonts) {
  auto [entries, err] = ParseManifest(ManifestText());
  ASSERT_FALSE(err) << err.Text();
  // The loop indexes files by entry, so a third entry would read past the end of that array; the
  // assertion stops the test first.
  ASSERT_EQ(entries.size(), 2u);
  // Entries are matched by position, so the manifest must list the regular font before the bold
  // one.
  const std::span<const uint8_t> files[] = {LiberationSansRegular(), LiberationSansBold()};
  for (size_t i = 0; i < entries.size(); ++i) {
    // The comparison is case-sensitive, so the carried manifest has to write its digests in lower
    // case.
    EXPECT_EQ(entries[i].SHA256, sha256(files[i])) << entries[i].Staged;
    EXPECT_EQ(entries[i].Size, static_cast<int64_t>(files[i].size())) << entries[i].Staged;
  }
}

}  // namespace
}  // namespace corvan::fontstore
