// ParamDrag: the host edit gesture of one parameter.
#include "editorkit/param_drag.h"

#include <algorithm>
#include <cmath>

namespace corvan::editorkit {

const Error ErrUnknownParameter = Error::New("editorkit: unknown parameter");

Error ParamDrag::Begin(uint32_t parameter, double x, double y) {
  End();
  if (Params == nullptr) return ErrUnknownParameter;
  auto [current, found] = Params->Normalized(parameter);
  if (!found) return ErrUnknownParameter;
  id = parameter;
  active = true;
  value = current;
  last = Horizontal ? x : -y;
  if (Error err = Params->BeginEdit(parameter)) {
    active = false;
    return err;
  }
  return {};
}

void ParamDrag::Set(double v) {
  if (!active || std::isnan(v)) return;
  value = std::clamp(v, 0.0, 1.0);
  // A refused value leaves the parameter where the host has it; the gesture goes on, and the
  // next value or the end of the edit is what the host sees next.
  Params->PerformEdit(id, value);
}

Error ParamDrag::End() {
  if (!active) return {};
  active = false;
  return Params->EndEdit(id);
}

}  // namespace corvan::editorkit
