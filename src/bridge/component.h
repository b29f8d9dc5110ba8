// Component: the operations the handlers perform on one instance. componentImpl is the only
// implementation; the interface keeps the handler family independent of its internals.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/errors/error.h"

namespace corvan::bridge {

class Component {
 public:
  virtual ~Component() = default;

  virtual Error Initialize(void* hostContext) = 0;
  virtual Error Terminate() = 0;
  virtual std::array<uint8_t, 16> GetControllerClassID() = 0;
  virtual Error SetIOMode(int32_t mode) = 0;
  virtual Error SetActive(bool active) = 0;
  virtual Error CanProcessSampleSize(int32_t symbolicSampleSize) = 0;
  virtual uint32_t GetLatencySamples() = 0;
  virtual uint32_t GetTailSamples() = 0;
};

}  // namespace corvan::bridge
