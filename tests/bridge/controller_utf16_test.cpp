// putUTF16 and takeUTF16: truncation that never splits a surrogate pair, terminators, and
// replacement of invalid input.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bridge/utf16.h"

namespace corvan::bridge {
namespace {

constexpr char16_t kUntouched = 0x7777;  // what the buffer held before the copy

std::u16string written(const std::array<char16_t, 128>& buffer) {
  std::u16string out;
  for (char16_t unit : buffer) {
    if (unit == 0) break;
    out.push_back(unit);
  }
  return out;
}

TEST(PutUTF16Test, CutsAtTheBufferWithoutSplittingAPairAndTerminates) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, the pair D83D DE00
  struct Case {
    const char* name;
    size_t units;
    std::string text;
    std::u16string expected;
  };
  const Case cases[] = {
      {"ascii", 128, "Mix", u"Mix"},
      {"two and three byte characters", 128, "T\xC3\xA9st \xE2\x82\xAC", u"T\u00E9st \u20AC"},
      {"pair kept when it fits", 128, "a" + emoji, u"a\U0001F600"},
      {"200 characters keep 127", 128, std::string(200, 'x'), std::u16string(127, u'x')},
      {"pair across units 126 and 127 keeps 126", 128, std::string(126, 'a') + emoji,
       std::u16string(126, u'a')},
      {"pair ending at unit 126 fits", 128, std::string(125, 'a') + emoji,
       std::u16string(125, u'a') + u"\U0001F600"},
      {"one unit holds only the terminator", 1, "abc", u""},
      {"empty text", 128, "", u""},
      {"invalid bytes replaced one by one", 128, "a\xFF\xC3z", u"a\uFFFD\uFFFDz"},
      {"truncated sequence at the end", 128, "ab\xE2\x82", u"ab\uFFFD\uFFFD"},
      {"overlong form", 128, "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", 128, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::array<char16_t, 128> buffer;
    buffer.fill(kUntouched);
    putUTF16(buffer.data(), test.units, test.text);
    EXPECT_EQ(written(buffer), test.expected);
    ASSERT_LT(test.expected.size(), test.units);
    EXPECT_EQ(buffer[test.expected.size()], 0);
    // Units after the terminator are left as they were.
    if (test.expected.size() + 1 < buffer.size()) {
      EXPECT_EQ(buffer[test.expected.size() + 1], kUntouched);
    }
  }
}

TEST(PutUTF16Test, ZeroUnitsOrNoBufferWriteNothing) {
  std::array<char16_t, 4> buffer;
  buffer.fill(kUntouched);
  putUTF16(buffer.data(), 0, "abc");
  EXPECT_EQ(buffer[0], kUntouched);
  putUTF16(nullptr, 128, "abc");  // must not crash
}

TEST(TakeUTF16Test, DecodesUpToTheTerminatorOrTheBufferEnd) {
  struct Case {
    const char* name;
    std::u16string units;  // the buffer's content; its length is the buffer size
    std::string expected;
  };
  const Case cases[] = {
      {"stops at the first zero", std::u16string(u"ab\0cd", 5), "ab"},
      {"no terminator: all units", u"abcd", "abcd"},
      {"pair", u"\U0001F600!", "\xF0\x9F\x98\x80!"},
      {"bmp characters", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
      {"lone high surrogate",
       u"a\xD83D"
       u"b",
       "a\xEF\xBF\xBD"
       "b"},
      {"lone low surrogate", u"\xDE00", "\xEF\xBF\xBD"},
      {"high surrogate cut by the buffer end", u"a\xD83D", "a\xEF\xBF\xBD"},
      {"reversed pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(takeUTF16(test.units.data(), test.units.size()), test.expected);
  }
  EXPECT_EQ(takeUTF16(nullptr, 128), "");
}

TEST(TakeUTF16Test, ReadsBackWhatPutWrote) {
  const std::string text = "Hall \xE2\x80\x93 \xF0\x9F\x8E\xB5 Gro\xC3\x9F";
  vst3::String128 buffer;
  copyStringToTChar(buffer, text);
  EXPECT_EQ(stringFromTChar(buffer), text);
}

}  // namespace
}  // namespace corvan::bridge
