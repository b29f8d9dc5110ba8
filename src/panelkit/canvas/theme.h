// The panel toolkit's look: the theme colours, colour mixing, the text sizes and the text
// alignments. Every control paints with these and nothing else.
#pragma once

#include <cstdint>

#include "renderer/color.h"

namespace corvan::panelkit {

using renderer::Color;

inline constexpr Color colorBackground{0x1D, 0x1D, 0x1F, 255};  // panel, gaps in focus rings
inline constexpr Color colorBody{0x32, 0x32, 0x36, 255};        // control bodies, hovered rows
inline constexpr Color colorBorder{0x43, 0x43, 0x48, 255};      // box borders, rules, frames
inline constexpr Color colorTrack{0x3C, 0x3C, 0x41, 255};       // the dial's track arc
inline constexpr Color colorAccent{0xF2, 0xA9, 0x3B, 255};      // value arcs, chosen entries
inline constexpr Color colorOnAccent{0x1D, 0x1D, 0x1F, 255};    // marks on an accent fill
inline constexpr Color colorText{0xF3, 0xF1, 0xEC, 255};        // titles, values, entries
inline constexpr Color colorLabel{0xB9, 0xB6, 0xAE, 255};       // captions and labels
inline constexpr Color colorQuiet{0x7D, 0x7B, 0x76, 255};       // disabled, secondary text
inline constexpr Color colorPlot{0x15, 0x15, 0x16, 255};        // graph backgrounds
inline constexpr Color colorGrid{0x2C, 0x2C, 0x2F, 255};        // graph grid lines
inline constexpr Color colorSecond{0x62, 0xB0, 0xDC, 255};      // a graph's second curve
inline constexpr Color colorError{0xE8, 0x60, 0x4C, 255};       // text in the error tone

// a + (b − a)·t per channel, the integer part of the value + 0.5; always opaque. A t outside
// 0 … 1 (or not a number) cannot leave the channel's range: the value is held to 0 … 255.
constexpr Color mix(Color a, Color b, double t) {
  auto channel = [t](uint8_t from, uint8_t to) {
    const double value = from + (to - from) * t + 0.5;
    if (!(value >= 0)) return uint8_t{0};
    if (value >= 255) return uint8_t{255};
    return static_cast<uint8_t>(static_cast<int>(value));
  };
  return {channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B), 255};
}

// The colour of focus rings.
inline constexpr Color colorFocus = mix(colorAccent, colorBackground, 0.4);

// Text sizes in logical units (pixels at scale 1).
inline constexpr double titleSize = 15;  // the panel title, bold
inline constexpr double textSize = 12;   // labels, values, list entries
inline constexpr double scaleSize = 10;  // small scale labels

// Where the x given to text lies on the string: its left edge, its centre or its right edge.
enum align : uint8_t { alignLeft = 0, alignCenter = 1, alignRight = 2 };

}  // namespace corvan::panelkit
