// Path command codes shared by every vertex source, and the predicates that classify them.
#pragma once

#include <cstdint>

namespace corvan::renderer::geometry {

// The low four bits of a command say what the vertex is; the high four bits are flags that
// only an end-of-polygon command carries.
inline constexpr uint8_t PathCmdStop = 0;
inline constexpr uint8_t PathCmdMoveTo = 1;
inline constexpr uint8_t PathCmdLineTo = 2;
inline constexpr uint8_t PathCmdCurve3 = 3;
inline constexpr uint8_t PathCmdCurve4 = 4;
inline constexpr uint8_t PathCmdEndPoly = 8;
inline constexpr uint8_t PathCmdMask = 15;

inline constexpr uint8_t PathFlagsCCW = 0x10;
inline constexpr uint8_t PathFlagsCW = 0x20;
inline constexpr uint8_t PathFlagsClose = 0x40;
inline constexpr uint8_t PathFlagsMask = 0xF0;

// What a shape generator or the stroker ends each closed outline with.
inline constexpr uint8_t PathCmdEndPolyClosedCCW = PathCmdEndPoly | PathFlagsClose | PathFlagsCCW;
inline constexpr uint8_t PathCmdEndPolyClosedCW = PathCmdEndPoly | PathFlagsClose | PathFlagsCW;

enum class Direction : uint8_t { CW = 0, CCW = 1 };

constexpr bool IsStop(unsigned cmd) { return cmd == PathCmdStop; }
constexpr bool IsMoveTo(unsigned cmd) { return cmd == PathCmdMoveTo; }
// A vertex command carries a point: move, line or a curve control point (1 ... 7).
constexpr bool IsVertex(unsigned cmd) { return cmd >= PathCmdMoveTo && cmd < PathCmdEndPoly; }
constexpr bool IsEndPoly(unsigned cmd) { return (cmd & PathCmdMask) == PathCmdEndPoly; }
constexpr bool HasCloseFlag(unsigned cmd) { return (cmd & PathFlagsClose) != 0; }

// One vertex as the pipeline stages hand it on.
struct Vertex {
  unsigned cmd = PathCmdStop;
  double x = 0;
  double y = 0;
};

}  // namespace corvan::renderer::geometry
