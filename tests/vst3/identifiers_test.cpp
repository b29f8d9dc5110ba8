// Interface ids as the host compares them: each declared word most significant byte first.
#include <gtest/gtest.h>

#include <string>

#include "vst3/audio_processor.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/events.h"
#include "vst3/parameter_changes.h"
#include "vst3/plug_view.h"
#include "vst3/plugin_base.h"
#include "vst3/unit_info.h"

namespace corvan::vst3 {
namespace {

// Writes the bytes in the order they lie in memory, so a failed comparison shows which position
// differs. Bytes are separated by one space, with none at either end.
std::string spaced(const Uid& uid) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t byte : uid.bytes) {
    if (!text.empty()) text += ' ';
    // The high half comes first: 0x46 gives '4', then '6'.
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

TEST(IdentifiersTest, MemoryBytesMatchTheLinuxOrder) {
  // The expected text is spelled out rather than computed from the declared words, so a wrong byte
  // order in building the ids cannot cancel itself out here.
  const std::pair<const Uid*, const char*> cases[] = {
      {&kFUnknownIid, "00 00 00 00 00 00 00 00 C0 00 00 00 00 00 00 46"},
      {&kIPluginFactoryIid, "7A 4D 81 1C 52 11 4A 1F AE D9 D2 EE 0B 43 BF 9F"},
      {&kIComponentIid, "E8 31 FF 31 F2 D5 43 01 92 8E BB EE 25 69 78 02"},
      {&kIAudioProcessorIid, "42 04 3F 99 B7 DA 45 3C A5 69 E7 9D 9A AE C3 3D"},
      {&kIEditControllerIid, "DC D7 BB E3 77 42 44 8D A8 74 AA CC 97 9C 75 9E"},
      {&kIComponentHandler2Iid, "F0 40 B4 B3 A3 60 45 EC AB CD C0 45 B4 D5 A2 CC"},
      {&kIParamValueQueueIid, "01 26 3A 18 ED 07 4F 6F 98 C9 D3 56 46 86 F9 BA"},
      {&kIUnitInfoIid, "3D 4B D6 B5 91 3A 4F D2 A8 86 E7 68 A5 EB 92 C1"},
      {&kIRunLoopIid, "18 C3 53 66 97 76 4F 1A 9C 5B 83 85 7A 87 13 89"},
      {&kITimerHandlerIid, "10 BD D9 4F 41 42 47 74 82 1F AD 8F EC A7 2C A9"},
  };
  for (const auto& [uid, expected] : cases) EXPECT_EQ(spaced(*uid), expected);
}

TEST(IdentifiersTest, MatchesComparesRawBytesNeverAsText) {
  // FUnknown's id starts with zero bytes: a string comparison would see an empty string.
  uint8_t raw[16] = {};
  // With these two bytes set, `raw` equals FUnknown's id as listed in the test above: C0 at index
  // 8, 46 at index 15, zeros elsewhere.
  raw[8] = 0xC0;
  raw[15] = 0x46;
  EXPECT_TRUE(kFUnknownIid.Matches(raw));
  // Only the last byte differs now, so a comparison that stops at the first zero, or before byte
  // 15, would wrongly match.
  raw[15] = 0x47;
  EXPECT_FALSE(kFUnknownIid.Matches(raw));
  // A null id must be answered with false, not read.
  EXPECT_FALSE(kFUnknownIid.Matches(nullptr));
}

}  // namespace
}  // namespace corvan::vst3
