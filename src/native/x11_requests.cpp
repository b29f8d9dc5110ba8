// Error values for failed X11 requests and broken connections.
#include "native/x11_requests.h"

#include "errors/format.h"

namespace corvan::native {

Error x11RequestError(std::string_view request, const xcb_generic_error_t* error) {
  if (error == nullptr) {
    return Error::WithDetail(Sprintf("native: X11 %s failed: connection lost", request), {},
                             X11Failure{});
  }
  return Error::WithDetail(
      Sprintf("native: X11 %s failed: error %d", request, static_cast<int>(error->error_code)), {},
      X11Failure{error->error_code, error->major_code});
}

Error x11ConnectionError(int code) { return Errorf("native: X11 connection failed: %d", code); }

bool isWindowGone(const Error& error) {
  const X11Failure* failure = error.Detail<X11Failure>();
  return failure != nullptr &&
         (failure->errorCode == x11BadWindow || failure->errorCode == x11BadDrawable);
}

Error checkRequest(xcb_connection_t* conn, xcb_void_cookie_t cookie, std::string_view request) {
  XcbPtr<xcb_generic_error_t> error(xcb_request_check(conn, cookie));
  if (error) return x11RequestError(request, error.get());
  // xcb reports no error for requests it could not send on a broken connection.
  if (xcb_connection_has_error(conn) != 0) return x11RequestError(request, nullptr);
  return {};
}

}  // namespace corvan::native
