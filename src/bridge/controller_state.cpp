// The controller's parameter operations and the glue between the instance and its factory
// programs.
#include "bridge/controller_state.h"

#include <algorithm>
#include <cmath>

#include "bridge/component_impl.h"
#include "framework/plugin/capabilities.h"
#include "framework/stream/error_codes.h"

namespace corvan::bridge {

param::Registry* controllerState::registry() const {
  auto registry = owner_.processor().GetParameters();
  return registry ? &*registry : nullptr;  // the processor keeps the registry alive
}

Error controllerState::attachFactoryPrograms() {
  auto* provider = dynamic_cast<plugin::FactoryProgramProvider*>(&owner_.processor());
  if (provider == nullptr) return Error();
  auto [programs, err] = factoryPrograms::New(*provider, registry());
  if (err) return err;
  programs_ = std::move(programs);
  return Error();
}

int32_t controllerState::GetParameterCount() {
  owner_.traceHostCall("IEditController.getParameterCount");
  param::Registry* parameters = registry();
  return parameters ? parameters->Count() : 0;
}

Result<ParameterInfo> controllerState::GetParameterInfo(int32_t index) {
  owner_.traceHostCall("IEditController.getParameterInfo", index);
  param::Registry* parameters = registry();
  param::Parameter* parameter = parameters ? parameters->GetByIndex(index) : nullptr;
  if (parameter == nullptr) return {{}, ErrInvalidArgument};
  ParameterInfo info;
  info.ID = parameter->ID;
  info.Title = parameter->Name;
  info.ShortTitle = parameter->ShortName;
  info.Units = parameter->Unit;
  info.StepCount = parameter->StepCount;
  info.DefaultValue = parameter->DefaultValue;
  info.UnitID = parameter->UnitID;
  info.Flags = static_cast<int32_t>(parameter->Flags);  // the host's bit set, passed unchanged
  return {std::move(info), Error()};
}

Result<std::string> controllerState::GetParamStringByValue(uint32_t id, double normalized) {
  owner_.traceHostCall("IEditController.getParamStringByValue", id, 0, 0, normalized);
  param::Registry* parameters = registry();
  param::Parameter* parameter = parameters ? parameters->Get(id) : nullptr;
  if (parameter == nullptr) return {{}, ErrInvalidArgument};
  return {parameter->FormatValue(normalized), Error()};
}

Result<double> controllerState::GetParamValueByString(uint32_t id, std::string_view text) {
  owner_.traceHostCall("IEditController.getParamValueByString", id);
  param::Registry* parameters = registry();
  param::Parameter* parameter = parameters ? parameters->Get(id) : nullptr;
  if (parameter == nullptr) return {0, ErrInvalidArgument};
  return parameter->ParseValue(text);
}

double controllerState::NormalizedParamToPlain(uint32_t id, double normalized) {
  owner_.traceHostCall("IEditController.normalizedParamToPlain", id, 0, 0, normalized);
  param::Registry* parameters = registry();
  param::Parameter* parameter = parameters ? parameters->Get(id) : nullptr;
  return parameter ? parameter->Denormalize(normalized) : normalized;
}

double controllerState::PlainParamToNormalized(uint32_t id, double plain) {
  owner_.traceHostCall("IEditController.plainParamToNormalized", id, 0, 0, plain);
  param::Registry* parameters = registry();
  param::Parameter* parameter = parameters ? parameters->Get(id) : nullptr;
  return parameter ? parameter->Normalize(plain) : plain;
}

double controllerState::GetParamNormalized(uint32_t id) {
  param::Registry* parameters = registry();
  const double value = parameters ? parameters->GetNormalized(id).first : 0.0;
  owner_.traceHostCall("IEditController.getParamNormalized", id, 0, 0, value);
  return value;
}

Error controllerState::SetParamNormalized(uint32_t id, double value) {
  owner_.traceHostCall("IEditController.setParamNormalized", id, 0, 0, value);
  if (programs_ && id == programs_->parameterID()) return programs_->selectFromController(value);
  param::Registry* parameters = registry();
  param::Parameter* parameter = parameters ? parameters->Get(id) : nullptr;
  if (parameter == nullptr) return ErrInvalidArgument;
  if (!std::isfinite(value)) return Error();
  const double clamped = std::clamp(value, 0.0, 1.0);
  parameter->SetNormalized(clamped);
  if (auto* observer = dynamic_cast<plugin::ControllerParameterProcessor*>(&owner_.processor())) {
    observer->ControllerParameterChanged(id, clamped);
  }
  return Error();
}

void controllerState::applyPendingProgram(
    std::span<const process::ParameterChange> changes) noexcept {
  if (programs_) programs_->applyPending(changes);
}

bool controllerState::isProgramParameter(uint32_t id) const noexcept {
  return programs_ && id == programs_->parameterID();
}

void controllerState::applyProgramChange(double normalized) noexcept {
  if (programs_) programs_->applyChange(normalized);
}

void controllerState::setProgramsRunning(bool running) noexcept {
  if (programs_) programs_->setRunning(running);
}

void controllerState::discardPendingProgram() noexcept {
  if (programs_) programs_->discardPending();
}

}  // namespace corvan::bridge
