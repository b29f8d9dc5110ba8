// The permanent names (plug-in and preset URIs, port symbols) and the Turtle literals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lv2/plugin_uri.h"
#include "lv2/turtle.h"

namespace corvan::lv2 {
namespace {

// Pins the exact text generated for URIs, port symbols and Turtle literals, using tables of inputs
// and expected results. Hosts identify plug-ins by URI and ports by symbol, so a changed
// expectation here means saved sessions may no longer find them.
TEST(PluginURI, ClassIdentifierUnderTheVendorURL) {
  struct Case {
    const char* vendorURL;
    const char* classID;
    const char* uri;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"https://tovra.audio", "audio.tovra.tovrareverb",
            "https://tovra.audio/lv2/audio.tovra.tovrareverb"},
           {"https://tovra.audio/", "audio.tovra.tovrareverb.retained",
            "https://tovra.audio/lv2/audio.tovra.tovrareverb.retained"},
           {"https://example.dev//", "x", "https://example.dev/lv2/x"},
       }) {
    EXPECT_EQ(PluginURI(c.vendorURL, c.classID), c.uri) << c.vendorURL << " " << c.classID;
  }
  // The program index counts from 0 and the URI from 1, so index 4 ends in 5.
  EXPECT_EQ(PresetURI("https://tovra.audio/lv2/audio.tovra.tovrareverb", 0),
            "https://tovra.audio/lv2/audio.tovra.tovrareverb/preset/1");
  EXPECT_EQ(PresetURI("u", 4), "u/preset/5");
}

TEST(PortSymbol, LowerCaseIdentifierFromTheName) {
  struct Case {
    const char* name;
    const char* symbol;
  };
  // A symbol may not start with a digit, hence the leading underscore, and may not be empty, hence
  // "control". In the last row each of the four non-ASCII bytes becomes one underscore. Its
  // literal is split because a following "e" would be read as part of the hex escape.
  for (const Case& c : std::initializer_list<Case>{
           {"T60", "t60"},
           {"Mix", "mix"},
           {"Algorithm", "algorithm"},
           {"Dry/Wet Mix", "dry_wet_mix"},
           {"2nd Gain", "_2nd_gain"},
           {"", "control"},
           {"Gr\xc3\xb6\xc3\x9f"
            "e",
            "gr____e"},
       }) {
    EXPECT_EQ(PortSymbol(c.name), c.symbol) << c.name;
  }
}

TEST(TurtleLiterals, StringsEscapedNumbersAsThePortsFloat) {
  EXPECT_EQ(TurtleString("modified TOVRA \"NRev\""), R"("modified TOVRA \"NRev\"")");
  EXPECT_EQ(TurtleString("a\\b\nc\rd"), R"("a\\b\nc\rd")");
  struct Case {
    double value;
    const char* text;
  };
  // Whole numbers keep a ".0", and 449.99999999999994 becomes 450.0 because the nearest 32-bit
  // float is exactly 450.
  for (const Case& c : std::initializer_list<Case>{
           {500, "500.0"},
           {0, "0.0"},
           {-3, "-3.0"},
           {0.25, "0.25"},
           // The 64-bit value a program's plain value may come back as, written as the
           // 32-bit port value the host will hold.
           {449.99999999999994, "450.0"},
           {0.1, "0.1"},
           {1e-7, "1e-07"},
           {3e38, "3e+38"},
       }) {
    EXPECT_EQ(TurtleNumber(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace corvan::lv2
