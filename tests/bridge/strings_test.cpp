// Copies of UTF-8 text into fixed host buffers: whole characters only, zero-filled tails.
#include "bridge/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace corvan::bridge {
namespace {

// Checks how putUTF8 fills a fixed buffer when the text fits, must be cut, or has no room at all.
// Each case names a buffer size that includes the terminator, so a size of 64 leaves 63 bytes for
// text.
TEST(PutUTF8Test, CutsWithoutSplittingACharacterAndZeroFillsTheRest) {
  struct Case {
    const char* name;
    size_t size;
    std::string text;
    std::string expected;
  };
  const std::string seventy(70, 'x');
  const std::string twoByteAt63 = std::string(62, 'a') + "\xC3\xA9" + "b";  // é spans 62..63
  const Case cases[] = {
      {"fits", 8, "abc", "abc"},
      {"exactly size-1", 4, "abc", "abc"},
      {"ascii cut", 64, seventy, std::string(63, 'x')},
      {"two-byte character cut before", 64, twoByteAt63, std::string(62, 'a')},
      {"three-byte character cut before", 5, "ab\xE2\x82\xAC", "ab"},
      {"four-byte character kept when it fits", 5, "\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
      {"four-byte character dropped", 4, "\xF0\x9F\x8E\xB5", ""},
      {"empty", 4, "", ""},
  };
  for (const Case& test : cases) {
    // Filled with a nonzero byte so that a tail putUTF8 failed to clear would show.
    std::string buffer(test.size, '\x7F');
    putUTF8(buffer.data(), buffer.size(), test.text);
    EXPECT_EQ(std::string(buffer.c_str()), test.expected) << test.name;
    for (size_t index = test.expected.size(); index < buffer.size(); ++index) {
      EXPECT_EQ(buffer[index], '\0') << test.name << " at " << index;
    }
  }
}

// With no room even for a terminator, nothing may be written.
TEST(PutUTF8Test, ZeroSizedBufferIsLeftAlone) {
  char byte = 'q';
  putUTF8(&byte, 0, "abc");
  EXPECT_EQ(byte, 'q');
}

}  // namespace
}  // namespace corvan::bridge
