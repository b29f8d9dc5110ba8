// The framework's error codes: fixed errors that also carry a small negative integer, used on
// the plug-in side for its own failures and never shown to the host.
#pragma once

#include <cstdint>
#include <string_view>

#include "errors/error.h"

namespace corvan {

inline constexpr int32_t kCodeNotImplemented = -1;
inline constexpr int32_t kCodeInvalidArgument = -2;
inline constexpr int32_t kCodeNilStream = -3;
inline constexpr int32_t kCodeShortRead = -4;
inline constexpr int32_t kCodeInvalidLength = -5;
inline constexpr int32_t kCodeStreamFailure = -6;
inline constexpr int32_t kCodeShortWrite = -7;

extern const Error ErrNotImplemented;   // -1 "not implemented"
extern const Error ErrInvalidArgument;  // -2 "invalid argument"
extern const Error ErrNilStream;        // -3 "nil stream"
extern const Error ErrShortRead;        // -4 "short read"
extern const Error ErrInvalidLength;    // -5 "invalid length"
extern const Error ErrStreamFailure;    // -6 "stream failure"
extern const Error ErrShortWrite;       // -7 "short write"

// The fixed text of a code; "unknown error" for any code outside -7..-1.
std::string_view ErrorCodeText(int32_t code);

// The fixed error for a code in -7..-1; for any other code a new error with the text
// "unknown error" that carries the code.
Error ErrorFromCode(int32_t code);

}  // namespace corvan
