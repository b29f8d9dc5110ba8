// The framework error constants and their texts.
#include "framework/stream/error_codes.h"

namespace corvan {

// Defines one shared error per framework code and maps a code back to its text or its error. Each
// text stands both in a constant and in ErrorCodeText, so a new code or a changed wording has to
// be carried through both, and a new code also through the switch in ErrorFromCode.
const Error ErrNotImplemented = Error::New("not implemented", kCodeNotImplemented);
const Error ErrInvalidArgument = Error::New("invalid argument", kCodeInvalidArgument);
const Error ErrNilStream = Error::New("nil stream", kCodeNilStream);
const Error ErrShortRead = Error::New("short read", kCodeShortRead);
const Error ErrInvalidLength = Error::New("invalid length", kCodeInvalidLength);
const Error ErrStreamFailure = Error::New("stream failure", kCodeStreamFailure);
const Error ErrShortWrite = Error::New("short write", kCodeShortWrite);

// The views point at string literals, so callers may keep them.
std::string_view ErrorCodeText(int32_t code) {
  switch (code) {
    case kCodeNotImplemented:
      return "not implemented";
    case kCodeInvalidArgument:
      return "invalid argument";
    case kCodeNilStream:
      return "nil stream";
    case kCodeShortRead:
      return "short read";
    case kCodeInvalidLength:
      return "invalid length";
    case kCodeStreamFailure:
      return "stream failure";
    case kCodeShortWrite:
      return "short write";
    default:
      return "unknown error";
  }
}

Error ErrorFromCode(int32_t code) {
  switch (code) {
    case kCodeNotImplemented:
      return ErrNotImplemented;
    case kCodeInvalidArgument:
      return ErrInvalidArgument;
    case kCodeNilStream:
      return ErrNilStream;
    case kCodeShortRead:
      return ErrShortRead;
    case kCodeInvalidLength:
      return ErrInvalidLength;
    case kCodeStreamFailure:
      return ErrStreamFailure;
    case kCodeShortWrite:
      return ErrShortWrite;
    default:
      // Reached only by codes without a case, for which ErrorCodeText gives its default text. 0
      // lands here as well: it is not turned into an empty Error.
      return Error::New(std::string(ErrorCodeText(code)), code);
  }
}

}  // namespace corvan
