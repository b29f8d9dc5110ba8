// One input of the state fuzz target, checked: the mode that says how the host hands over the
// stream, then the stream's bytes. Shared by the fuzz target and the seed replay test.
//
// Mode byte: bits 0-1 pick the call (IComponent::setState, IEditController::setComponentState,
// IEditController::setState), bit 2 makes the host stream unseekable, bits 3-5 pick the host's
// largest read, bit 6 makes the stream break at the byte offset given by the next two bytes
// (little-endian), bit 7 makes the host's tell fail.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz_instance.h"

namespace corvan::fuzz {

inline constexpr uint8_t kStateModeUnseekable = 0x04;
inline constexpr uint8_t kStateModeFailingRead = 0x40;
inline constexpr uint8_t kStateModeTellFails = 0x80;
// The index (bits 3-5) of each largest read.
inline constexpr int32_t kStateReadChunks[8] = {2147483647, 1, 3, 7, 64, 100, 150, 4096};

// Loads the input's stream into `instance` (a fresh one) with the call and stream shape its mode
// names, and stops the run (fail) on a broken invariant:
// - a refused state leaves the instance's whole state as it was;
// - a stream that breaks inside its bytes is refused;
// - over an honest stream, the result and the state taken are those of the same bytes read
//   whole from a plain seekable stream, so a valid state is never refused for its delivery;
// - an accepted state reads back as bytes that load again and read back byte for byte.
// Returns the loading call's result (kResultOk or kResultFalse); an empty input loads nothing
// and gives kResultFalse.
vst3::tresult CheckStateInput(Instance& instance, const uint8_t* data, size_t size);

}  // namespace corvan::fuzz
