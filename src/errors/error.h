// The framework's one error type: a small value that is empty on success, carries a text,
// may wrap other errors and may carry an integer code and a typed detail.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvan {

class Error {
 public:
  // The empty error: success.
  Error() = default;

  // A fixed error: create it once (a namespace-scope constant) and compare by identity
  // with Is. Copying one never allocates, so fixed errors may travel on the audio thread.
  static Error New(std::string text, int32_t code = 0);

  // A failure with its own text that wraps `wrapped` (each stays testable with Is).
  static Error Wrap(std::string text, std::vector<Error> wrapped, int32_t code = 0);

  // A failure that carries a typed detail, found again with Detail<T>() anywhere down the
  // chain (for example the operation and result code of a failed stream call).
  template <typename T>
  static Error WithDetail(std::string text, std::vector<Error> wrapped, T detail,
                          int32_t code = 0) {
    Error error = Wrap(std::move(text), std::move(wrapped), code);
    std::const_pointer_cast<Impl>(error.impl_)->detail = std::move(detail);
    return error;
  }

  explicit operator bool() const { return impl_ != nullptr; }

  // The message; empty for success.
  const std::string& Text() const;

  // The integer code of this error itself (0 when it has none).
  int32_t Code() const { return impl_ ? impl_->code : 0; }

  // The errors this one wraps directly, in order.
  const std::vector<Error>& Wrapped() const;

  // The first detail of type T in this error or the errors it wraps, depth first.
  template <typename T>
  const T* Detail() const {
    if (!impl_) return nullptr;
    if (const T* own = std::any_cast<T>(&impl_->detail)) return own;
    for (const Error& inner : impl_->wrapped) {
      if (const T* found = inner.Detail<T>()) return found;
    }
    return nullptr;
  }

  // Identity: two errors are the same when they are copies of one creation.
  bool SameAs(const Error& other) const { return impl_ == other.impl_; }

 private:
  struct Impl {
    std::string text;
    std::vector<Error> wrapped;
    int32_t code = 0;
    std::any detail;
  };
  std::shared_ptr<const Impl> impl_;
};

// True when `error` is `target` or wraps it somewhere down its chain. An empty target
// matches only an empty error.
bool Is(const Error& error, const Error& target);

// Joins the failures among `errors` (empty ones are skipped): empty when none failed, the
// single failure itself when only one did, otherwise one error whose text is the members'
// texts separated by line feeds and which wraps every member.
Error Join(const std::vector<Error>& errors);

// What a function returns when it yields a value and may fail:
//   auto [info, err] = buses.GetBusInfo(...);
template <typename T>
struct Result {
  T value{};
  Error err;
};

}  // namespace corvan
