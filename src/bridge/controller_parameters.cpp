// Parameters as the controller sees them, answered from the processor's registry, which is
// fetched anew for every call. Values are atomic words: nothing here takes a lock of ours.
#include <cmath>

#include "bridge/component_impl.h"
#include "framework/stream/error_codes.h"

namespace corvan::bridge {

param::Parameter* componentImpl::parameter(uint32_t id) const {
  std::shared_ptr<param::Registry> registry = processor_->GetParameters();
  return registry ? registry->Get(id) : nullptr;
}

int32_t componentImpl::GetParameterCount() {
  traceHostCall("IEditController.getParameterCount");
  std::shared_ptr<param::Registry> registry = processor_->GetParameters();
  return registry ? registry->Count() : 0;
}

Result<ParameterInfo> componentImpl::GetParameterInfo(int32_t index) {
  traceHostCall("IEditController.getParameterInfo", index);
  std::shared_ptr<param::Registry> registry = processor_->GetParameters();
  param::Parameter* found = registry ? registry->GetByIndex(index) : nullptr;
  if (found == nullptr) return {{}, ErrInvalidArgument};
  ParameterInfo info;
  info.ID = found->ID;
  info.Title = found->Name;
  info.ShortTitle = found->ShortName;
  info.Units = found->Unit;
  info.StepCount = found->StepCount;
  info.DefaultValue = found->DefaultValue;
  info.UnitID = found->UnitID;
  info.Flags = static_cast<int32_t>(found->Flags);
  return {std::move(info), Error()};
}

Result<std::string> componentImpl::GetParamStringByValue(uint32_t id, double value) {
  traceHostCall("IEditController.getParamStringByValue", id, 0, 0, value);
  param::Parameter* found = parameter(id);
  if (found == nullptr) return {{}, ErrInvalidArgument};
  return {found->FormatValue(value), Error()};
}

Result<double> componentImpl::GetParamValueByString(uint32_t id, std::string_view text) {
  traceHostCall("IEditController.getParamValueByString", id);
  param::Parameter* found = parameter(id);
  if (found == nullptr) return {0, ErrInvalidArgument};
  return found->ParseValue(text);
}

double componentImpl::NormalizedParamToPlain(uint32_t id, double value) {
  traceHostCall("IEditController.normalizedParamToPlain", id, 0, 0, value);
  param::Parameter* found = parameter(id);
  return found ? found->Denormalize(value) : value;
}

double componentImpl::PlainParamToNormalized(uint32_t id, double value) {
  traceHostCall("IEditController.plainParamToNormalized", id, 0, 0, value);
  param::Parameter* found = parameter(id);
  return found ? found->Normalize(value) : value;
}

double componentImpl::GetParamNormalized(uint32_t id) {
  std::shared_ptr<param::Registry> registry = processor_->GetParameters();
  double value = registry ? registry->GetNormalized(id).first : 0.0;
  traceHostCall("IEditController.getParamNormalized", id, 0, 0, value);
  return value;
}

Error componentImpl::SetParamNormalized(uint32_t id, double value) {
  traceHostCall("IEditController.setParamNormalized", id, 0, 0, value);
  // The selection parameter's values choose programs; they are never stored as plain values.
  if (controller_.isProgramParameter(id)) return controller_.selectProgram(value);
  param::Parameter* found = parameter(id);
  if (found == nullptr) return ErrInvalidArgument;
  // A non-finite value from the host is ignored rather than stored.
  if (!std::isfinite(value)) return Error();
  double clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
  found->SetNormalized(clamped);
  if (auto* listener = dynamic_cast<plugin::ControllerParameterProcessor*>(processor_.get())) {
    listener->ControllerParameterChanged(id, clamped);
  }
  return Error();
}

}  // namespace corvan::bridge
