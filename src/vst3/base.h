// The scalar types, result codes, identifiers and the FUnknown table every VST3 interface
// starts with, declared for Linux x86-64 (non-COM result codes, big-endian identifier words).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace corvan::vst3 {

using int8 = char;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using tresult = int32_t;
using TBool = uint8_t;  // one byte on the wire, never C++ bool
using char8 = char;
using char16 = char16_t;
using TChar = char16_t;
using TUID = char[16];
using FIDString = const char*;
using String128 = TChar[128];
using ParamID = uint32_t;
using ParamValue = double;
using SampleRate = double;
using TSamples = int64_t;
using TQuarterNotes = double;
using SpeakerArrangement = uint64_t;
using UnitID = int32_t;
using ProgramListID = int32_t;
using CtrlNumber = int16_t;
using MediaType = int32_t;
using BusDirection = int32_t;
using BusType = int32_t;
using IoMode = int32_t;
using Sample32 = float;
using Sample64 = double;
using TimerInterval = uint64_t;

// Result codes of non-Windows builds. kResultFalse (1) is a failure: never test ">= 0".
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;

// A 16-byte interface or class identifier as it lies in memory on Linux: each of the four
// declared 32-bit words most significant byte first.
struct Uid {
  uint8_t bytes[16];

  static constexpr Uid FromWords(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    Uid uid{};
    const uint32_t words[4] = {w1, w2, w3, w4};
    for (int word = 0; word < 4; ++word) {
      for (int byte = 0; byte < 4; ++byte) {
        uid.bytes[word * 4 + byte] = static_cast<uint8_t>(words[word] >> (24 - 8 * byte));
      }
    }
    return uid;
  }

  // Hosts hand identifiers over as raw 16-byte buffers (typed `const char*`); they are
  // compared byte for byte, never as strings.
  bool Matches(const void* raw) const {
    return raw != nullptr && std::memcmp(bytes, raw, sizeof(bytes)) == 0;
  }
  friend bool operator==(const Uid&, const Uid&) = default;
};
static_assert(sizeof(Uid) == 16);

// Slots 0-2 of every interface table. `self` is the interface pointer the host called.
struct FUnknownVtbl {
  tresult (*queryInterface)(void* self, const TUID iid, void** object);
  uint32 (*addRef)(void* self);
  uint32 (*release)(void* self);
};
static_assert(sizeof(FUnknownVtbl) == 3 * sizeof(void*));

// The general shape of an interface object: one pointer to its table.
struct FUnknown {
  const FUnknownVtbl* vtbl;
};
static_assert(sizeof(FUnknown) == 8);

inline constexpr Uid kFUnknownIid = Uid::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

}  // namespace corvan::vst3
