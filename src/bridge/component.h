// Component: the operations the handlers perform on one instance. componentImpl is the only
// implementation; the interface keeps the handler family independent of its internals.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"

namespace corvan::bridge {

// A bus as the host is told about it.
struct BusInfo {
  int32_t MediaType = 0;
  int32_t Direction = 0;
  int32_t ChannelCount = 0;
  std::string Name;
  int32_t BusType = 0;
  uint32_t Flags = 0;
};

// A parameter as the host is told about it.
struct ParameterInfo {
  uint32_t ID = 0;
  std::string Title;
  std::string ShortTitle;
  std::string Units;
  int32_t StepCount = 0;
  double DefaultValue = 0;  // normalized
  int32_t UnitID = 0;
  int32_t Flags = 0;
};

class Component {
 public:
  virtual ~Component() = default;

  virtual Error ActivateBus(int32_t mediaType, int32_t direction, int32_t index, bool state) = 0;
  virtual Error CanProcessSampleSize(int32_t symbolicSampleSize) = 0;
  virtual Result<uint64_t> GetBusArrangement(int32_t direction, int32_t index) = 0;
  virtual int32_t GetBusCount(int32_t mediaType, int32_t direction) = 0;
  virtual Result<BusInfo> GetBusInfo(int32_t mediaType, int32_t direction, int32_t index) = 0;
  virtual std::array<uint8_t, 16> GetControllerClassID() = 0;
  virtual uint32_t GetLatencySamples() = 0;
  virtual double GetParamNormalized(uint32_t id) = 0;
  virtual Result<std::string> GetParamStringByValue(uint32_t id, double value) = 0;
  virtual Result<double> GetParamValueByString(uint32_t id, std::string_view text) = 0;
  virtual int32_t GetParameterCount() = 0;
  virtual Result<ParameterInfo> GetParameterInfo(int32_t index) = 0;
  virtual Result<std::vector<uint8_t>> GetState() = 0;
  virtual uint32_t GetTailSamples() = 0;
  virtual Error Initialize(void* hostContext) = 0;
  virtual double NormalizedParamToPlain(uint32_t id, double value) = 0;
  virtual double PlainParamToNormalized(uint32_t id, double value) = 0;
  virtual Error SetActive(bool active) = 0;
  virtual Error SetBusArrangements(std::span<const uint64_t> inputs,
                                   std::span<const uint64_t> outputs) = 0;
  virtual Error SetIOMode(int32_t mode) = 0;
  virtual Error SetParamNormalized(uint32_t id, double value) = 0;
  virtual Error SetState(std::span<const uint8_t> bytes) = 0;
  virtual Error Terminate() = 0;
};

}  // namespace corvan::bridge
