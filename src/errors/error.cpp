// The error value's out-of-line parts: texts, identity walks and joining.
#include "errors/error.h"

namespace corvan {

namespace {
// Builds errors as shared nodes and walks the tree they form. New and Join both create their nodes
// through Wrap, and Is compares node pointers. The empty error has no node, so its accessors
// return references to static empty objects that outlive the call.
const std::string& emptyText() {
  static const std::string empty;
  return empty;
}
const std::vector<Error>& emptyList() {
  static const std::vector<Error> empty;
  return empty;
}
}  // namespace

Error Error::New(std::string text, int32_t code) { return Wrap(std::move(text), {}, code); }

Error Error::Wrap(std::string text, std::vector<Error> wrapped, int32_t code) {
  auto impl = std::make_shared<Impl>();
  impl->text = std::move(text);
  impl->wrapped = std::move(wrapped);
  impl->code = code;
  Error error;
  error.impl_ = std::move(impl);
  return error;
}

const std::string& Error::Text() const { return impl_ ? impl_->text : emptyText(); }

const std::vector<Error>& Error::Wrapped() const { return impl_ ? impl_->wrapped : emptyList(); }

bool Is(const Error& error, const Error& target) {
  // Tested before emptiness, so two empty errors match through their null pointers. Equal texts
  // alone never match.
  if (error.SameAs(target)) return true;
  if (!error) return false;
  for (const Error& inner : error.Wrapped()) {
    if (Is(inner, target)) return true;
  }
  return false;
}

Error Join(const std::vector<Error>& errors) {
  std::vector<Error> failures;
  for (const Error& error : errors) {
    if (error) failures.push_back(error);
  }
  if (failures.empty()) return {};
  // Returning the failure itself keeps its code, which the joined error would report as 0.
  if (failures.size() == 1) return failures.front();
  std::string text;
  for (const Error& failure : failures) {
    if (!text.empty()) text += '\n';
    text += failure.Text();
  }
  return Error::Wrap(std::move(text), std::move(failures));
}

}  // namespace corvan
