// UTF-16 copies for the host beyond the basic cuts: malformed UTF-8 that decodes to
// something else elsewhere, what stays of the buffer, and the way back.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bridge/strings.h"
#include "vst3/base.h"

namespace corvan::bridge {
namespace {

constexpr char16_t kUntouched = 0x7777;  // what the buffer held before the copy

TEST(PutUTF16Test, MalformedFormsBecomeOneReplacementPerByte) {
  struct Case {
    const char* name;
    std::string text;
    std::u16string expected;
  };
  const Case cases[] = {
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte zero", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lone continuation",
       "a\x80"
       "b",
       u"a\uFFFDb"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::array<char16_t, 16> buffer;
    buffer.fill(kUntouched);
    putUTF16(buffer.data(), buffer.size(), test.text);
    EXPECT_EQ(std::u16string(buffer.data(), test.expected.size()), test.expected);
    EXPECT_EQ(buffer[test.expected.size()], 0);
    EXPECT_EQ(buffer[test.expected.size() + 1], kUntouched);  // after the terminator: as it was
  }
}

TEST(PutUTF16Test, ZeroUnitsOrNoBufferWriteNothing) {
  std::array<char16_t, 4> buffer;
  buffer.fill(kUntouched);
  putUTF16(buffer.data(), 0, "abc");
  EXPECT_EQ(buffer[0], kUntouched);
  putUTF16(nullptr, 128, "abc");  // must not crash
}

TEST(TakeUTF16Test, ReversedPairsAndCutPairsAreReplacedAndRoundTripsHold) {
  const char16_t reversed[] = {0xDE00, 0xD83D, 0};
  EXPECT_EQ(takeUTF16(reversed, 3), "\xEF\xBF\xBD\xEF\xBF\xBD");
  const char16_t cut[] = {u'a', 0xD83D};  // no terminator: the buffer end cuts the pair
  EXPECT_EQ(takeUTF16(cut, 2), "a\xEF\xBF\xBD");

  const std::string text = "Hall \xE2\x80\x93 \xF0\x9F\x8E\xB5 Gro\xC3\x9F";
  vst3::String128 buffer;
  putUTF16(buffer, 128, text);
  EXPECT_EQ(takeUTF16(buffer, 128), text);
}

}  // namespace
}  // namespace corvan::bridge
