// Small helpers for xcb: owned replies and errors, checked requests and the errors they give.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "errors/error.h"

namespace corvan::native {

struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};
// Replies, errors and events from xcb are malloc'd and become ours.
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// What the server answered to a failed request, kept in the Error for callers that must tell
// a vanished window from other failures.
struct X11Failure {
  uint8_t errorCode = 0;  // 0 when the connection itself failed
  uint8_t majorOpcode = 0;
};

inline constexpr uint8_t x11BadWindow = 3;
inline constexpr uint8_t x11BadDrawable = 9;

// "native: X11 <request> failed: error <code>", or a lost connection when `error` is null.
Error x11RequestError(std::string_view request, const xcb_generic_error_t* error);

// The connection's own failure ("native: X11 connection failed: %d").
Error x11ConnectionError(int code);

// True when the request failed because its window or drawable does not exist.
bool isWindowGone(const Error& error);

// Waits for the verdict on a checked request; a broken connection counts as a failure.
Error checkRequest(xcb_connection_t* conn, xcb_void_cookie_t cookie, std::string_view request);

}  // namespace corvan::native
