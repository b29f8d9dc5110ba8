// The UI's parameter access: reads from its own parameters, edits written to control ports.
#include "lv2/ui/port_parameters.h"

#include <cmath>

#include "framework/stream/error_codes.h"

namespace corvan::lv2::ui {
namespace {

// Format 0 of write_function and port_event: one float in the port's own units.
constexpr uint32_t floatProtocol = 0;

}  // namespace

const controlPort* portParameters::byID(uint32_t id) const {
  for (const controlPort& port : ports_) {
    if (port.parameter->ID == id) return &port;
  }
  return nullptr;
}

void portParameters::touch(const controlPort& port, bool grabbed) const {
  if (writer_.touch != nullptr && writer_.touch->touch != nullptr) {
    writer_.touch->touch(writer_.touch->handle, port.index, grabbed);
  }
}

std::pair<double, bool> portParameters::Normalized(uint32_t id) const {
  const controlPort* port = byID(id);
  if (port == nullptr) return {0, false};
  return {port->parameter->GetNormalized(), true};
}

Error portParameters::BeginEdit(uint32_t id) const {
  const controlPort* port = byID(id);
  if (port == nullptr) return ErrInvalidArgument;
  touch(*port, true);
  return {};
}

Error portParameters::PerformEdit(uint32_t id, double normalized) const {
  const controlPort* port = byID(id);
  if (port == nullptr || !std::isfinite(normalized)) return ErrInvalidArgument;
  port->parameter->SetNormalized(normalized);
  const float plain = static_cast<float>(port->parameter->GetPlain());
  if (writer_.write != nullptr) {
    writer_.write(writer_.controller, port->index, sizeof plain, floatProtocol, &plain);
  }
  return {};
}

Error portParameters::EndEdit(uint32_t id) const {
  const controlPort* port = byID(id);
  if (port == nullptr) return ErrInvalidArgument;
  touch(*port, false);
  return {};
}

bool portParameters::SetPortValue(uint32_t index, float plain) const {
  if (!std::isfinite(plain)) return false;
  for (const controlPort& port : ports_) {
    if (port.index != index) continue;
    // The normalized value is clamped to 0..1, which clamps the plain one to the range.
    port.parameter->SetPlain(plain);
    return true;
  }
  return false;
}

}  // namespace corvan::lv2::ui
