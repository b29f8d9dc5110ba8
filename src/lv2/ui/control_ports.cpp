#include "lv2/ui/control_ports.h"

namespace corvan::lv2::ui {
namespace {

constexpr uint32_t audioPortCount = 4;  // left and right in, left and right out

}  // namespace

std::vector<controlPort> controlPorts(const std::shared_ptr<const param::Registry>& registry) {
  std::vector<controlPort> ports;
  if (!registry) return ports;
  uint32_t next = audioPortCount;
  for (const auto& parameter : registry->All()) {
    if ((parameter->Flags & param::CanAutomate) == 0) continue;
    if ((parameter->Flags & (param::IsReadOnly | param::IsProgramChange)) != 0) continue;
    ports.push_back({next++, parameter});
  }
  return ports;
}

}  // namespace corvan::lv2::ui
