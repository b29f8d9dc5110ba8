// factoryPrograms: building an instance's program list and applying a selected program.
#include "bridge/programs_factory.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bridge/guard.h"
#include "errors/format.h"
#include "framework/param/builder.h"
#include "framework/stream/error_codes.h"
#include "tables/host_api.h"

namespace corvan::bridge {

Result<std::unique_ptr<factoryPrograms>> factoryPrograms::New(
    plugin::FactoryProgramProvider& provider, param::Registry* registry) {
  plugin::FactoryProgramList list = provider.FactoryPrograms();
  const size_t count = list.Names.size();
  const bool validDefault =
      list.DefaultIndex >= 0 && static_cast<size_t>(list.DefaultIndex) < count;
  if (registry == nullptr || list.ID < 0 || list.Name.empty() ||
      count > static_cast<size_t>(std::numeric_limits<int32_t>::max()) || !validDefault) {
    return {nullptr, Errorf("invalid factory program list: %w", ErrInvalidArgument)};
  }
  std::vector<param::ChoiceOption> options;
  options.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (list.Names[i].empty()) {
      return {nullptr, Errorf("empty name for factory program %d: %w", i, ErrInvalidArgument)};
    }
    options.push_back(param::ChoiceOption{static_cast<double>(i), list.Names[i], {}});
  }
  std::shared_ptr<param::Parameter> parameter =
      param::Choice(list.ParameterID, "Program", std::move(options))
          .Default(list.DefaultIndex)
          .AddFlags(param::IsProgramChange)
          .Build();
  if (Error err = registry->Add({parameter})) {
    return {nullptr, Errorf("register factory program parameter: %w", err)};
  }
  ApplyFunc apply = [&provider](int32_t index) { return provider.ApplyFactoryProgram(index); };
  // Parameters are all registered by now; the audio thread compares these without the
  // registry's lock.
  std::vector<std::shared_ptr<param::Parameter>> reported = registry->All();
  std::erase(reported, parameter);
  return {std::unique_ptr<factoryPrograms>(new factoryPrograms(
              std::move(list), std::move(parameter), std::move(apply), std::move(reported))),
          Error()};
}

factoryPrograms::factoryPrograms(plugin::FactoryProgramList list,
                                 std::shared_ptr<param::Parameter> parameter, ApplyFunc apply,
                                 std::vector<std::shared_ptr<param::Parameter>> reported)
    : list_(std::move(list)),
      parameter_(std::move(parameter)),
      apply_(std::move(apply)),
      reported_(std::move(reported)),
      valuesBefore_(reported_.size(), 0.0) {}

std::pair<int32_t, bool> factoryPrograms::index(double normalized) const noexcept {
  if (!std::isfinite(normalized)) return {0, false};
  // Denormalize clamps to [0, 1] first, so the result lies within the program list.
  return {static_cast<int32_t>(parameter_->Denormalize(normalized)), true};
}

Error factoryPrograms::applyIndex(int32_t index) {
  if (index == static_cast<int32_t>(parameter_->GetPlain())) return Error();
  if (Error err = apply_(index)) return err;
  parameter_->SetPlain(index);
  return Error();
}

Error factoryPrograms::selectFromController(double normalized) {
  auto [target, ok] = index(normalized);
  if (!ok) return ErrInvalidArgument;
  uint32_t seen = selection_.load(std::memory_order_acquire);
  for (;;) {
    if ((seen & programsRunning) != 0) {
      const uint32_t parked = (static_cast<uint32_t>(target) + 1) | programsRunning;
      // release: the audio thread that takes the request up sees everything before it.
      if (selection_.compare_exchange_weak(seen, parked, std::memory_order_release,
                                           std::memory_order_acquire)) {
        return Error();
      }
      continue;
    }
    if (selection_.compare_exchange_weak(seen, 0, std::memory_order_acq_rel,
                                         std::memory_order_acquire)) {
      return applyIndex(target);
    }
  }
}

void factoryPrograms::takePending(uint32_t seen, std::span<const process::ParameterChange> changes,
                                  void* outputChanges) noexcept {
  const uint32_t pending = seen & programsPendingMask;
  const auto target = static_cast<int32_t>(pending - 1);
  bool hostSelectsAnother = false;
  for (const process::ParameterChange& change : changes) {
    if (change.ParamID != parameter_->ID) continue;
    auto [selected, ok] = index(change.Value);
    if (!ok) continue;
    if (selected == target) {
      // The host's own change loads the program at its position; a newer request that
      // arrived meanwhile makes this swap fail and stays pending.
      selection_.compare_exchange_strong(seen, seen & programsRunning, std::memory_order_acq_rel,
                                         std::memory_order_acquire);
      return;
    }
    hostSelectsAnother = true;
  }
  if (hostSelectsAnother) return;
  if (selection_.compare_exchange_strong(seen, seen & programsRunning, std::memory_order_acq_rel,
                                         std::memory_order_acquire)) {
    applyOnAudioThread(target, 0, outputChanges);
  }
}

void factoryPrograms::applyChange(double normalized, int32_t sampleOffset,
                                  void* outputChanges) noexcept {
  auto [selected, ok] = index(normalized);
  if (ok) applyOnAudioThread(selected, sampleOffset, outputChanges);
}

void factoryPrograms::applyOnAudioThread(int32_t index, int32_t sampleOffset,
                                         void* outputChanges) noexcept {
  if (outputChanges != nullptr) {
    for (size_t at = 0; at < reported_.size(); ++at) {
      valuesBefore_[at] = reported_[at]->GetNormalized();
    }
  }
  // The processor's hook is product code: a failure beneath it must not end the host, and an
  // error has nobody to go to on the audio thread.
  recoverPanic("applyFactoryProgram", [&] { static_cast<void>(applyIndex(index)); });
  if (outputChanges != nullptr) reportChangedValues(sampleOffset, outputChanges);
}

void factoryPrograms::reportChangedValues(int32_t sampleOffset, void* outputChanges) noexcept {
  for (size_t at = 0; at < reported_.size(); ++at) {
    const double value = reported_[at]->GetNormalized();
    if (value != valuesBefore_[at]) {
      addOutputParameterChange(outputChanges, reported_[at]->ID, sampleOffset, value);
    }
  }
}

void factoryPrograms::setRunning(bool running) noexcept {
  // acq_rel: orders the bit against the processing flag the caller sets or clears around it.
  if (running) {
    selection_.fetch_or(programsRunning, std::memory_order_acq_rel);
  } else {
    selection_.fetch_and(programsPendingMask, std::memory_order_acq_rel);
  }
}

void factoryPrograms::discardPending() noexcept {
  selection_.fetch_and(programsRunning, std::memory_order_acq_rel);  // acq_rel: as setRunning
}

}  // namespace corvan::bridge
