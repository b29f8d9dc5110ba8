// The factory programs of one instance: the program list copied from the processor, the
// program-selection parameter the bridge adds for it, and the selection word through which a
// selection made on the controller side while audio runs is handed to the audio thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "bridge/audio_path.h"
#include "errors/error.h"
#include "framework/param/parameter.h"
#include "framework/param/registry.h"
#include "framework/plugin/capabilities.h"
#include "framework/process/context.h"

namespace corvan::bridge {

// Bit 31 of the selection word: audio processing is on, so selections are parked.
inline constexpr uint32_t programsRunning = 0x80000000u;
// Bits 0-30: the pending program index + 1, or 0 when nothing is pending.
inline constexpr uint32_t programsPendingMask = 0x7FFFFFFFu;

// The audio path reaches it through audioProgramSelection.
class factoryPrograms final : public audioProgramSelection {
 public:
  using ApplyFunc = std::function<Error(int32_t index)>;

  // newFactoryPrograms: checks the provider's list, builds the selection parameter (a choice
  // over the program names, flagged as the program change) and adds it to `registry`.
  static Result<std::unique_ptr<factoryPrograms>> New(plugin::FactoryProgramProvider& provider,
                                                      param::Registry* registry);

  const plugin::FactoryProgramList& list() const { return list_; }
  param::Parameter& parameter() const { return *parameter_; }
  uint32_t parameterID() const { return parameter_->ID; }
  // Every parameter but the selection parameter: the values a program may change.
  const std::vector<std::shared_ptr<param::Parameter>>& reported() const { return reported_; }

  // The program a normalized value selects: the parameter's stepped denormalization (halves
  // round away from zero), truncated. Not ok for NaN and infinities.
  std::pair<int32_t, bool> index(double normalized) const noexcept;

  // Loads `index` unless it is the program the parameter already shows, then shows it. When
  // the processor fails to load it, the parameter keeps showing the previous program and
  // the error is returned.
  Error applyIndex(int32_t index);

  // [controller or editor thread] A setParamNormalized of the selection parameter. While
  // processing runs the program is parked for the audio thread (a newer request replaces an
  // older one); otherwise any stale request is dropped and the program is loaded now.
  // Non-finite values give the invalid-argument error.
  Error selectFromController(double normalized);

  // [audio thread, block start, before any audio] Takes up a parked request, looking at the
  // block's collected changes: when the host itself selects the requested program in this
  // block, the request is dropped and the host's change loads it at its own position; when
  // the host selects another program, the request waits for a later block. A program loaded
  // here is reported at offset 0 in `outputChanges` (see reportChangedValues).
  // Inline for the usual block, which finds no request parked.
  void applyPending(std::span<const process::ParameterChange> changes,
                    void* outputChanges) noexcept {
    const uint32_t seen = selection_.load(std::memory_order_acquire);
    if ((seen & programsPendingMask) != 0) takePending(seen, changes, outputChanges);
  }

  // [audio thread] A change of the selection parameter at its sample position, `sampleOffset`
  // (within the block), where a program it loads is reported.
  void applyChange(double normalized, int32_t sampleOffset, void* outputChanges) noexcept;

  // setProcessing: the running bit is raised before processing starts and cleared after it
  // stopped; a pending request survives.
  void setRunning(bool running) noexcept;
  // A successful setState: the state brings the selection parameter's value itself.
  void discardPending() noexcept;

  // audioProgramSelection, for the audio path.
  uint32_t SelectionParameterID() const override { return parameterID(); }
  void SetRunning(bool running) override { setRunning(running); }
  void ApplyPending(std::span<const process::ParameterChange> changes,
                    void* outputChanges) override {
    applyPending(changes, outputChanges);
  }
  void SelectFromAutomation(double normalized, int32_t sampleOffset, void* outputChanges) override {
    applyChange(normalized, sampleOffset, outputChanges);
  }

  uint32_t selectionWord() const noexcept {
    return selection_.load(std::memory_order_acquire);  // pairs with the CAS releases
  }

 private:
  factoryPrograms(plugin::FactoryProgramList list, std::shared_ptr<param::Parameter> parameter,
                  ApplyFunc apply, std::vector<std::shared_ptr<param::Parameter>> reported);

  // applyPending of a parked request, with the selection word `seen` that showed it.
  void takePending(uint32_t seen, std::span<const process::ParameterChange> changes,
                   void* outputChanges) noexcept;
  // Audio-thread form of applyIndex: a failure of the processor's hook is logged, not passed.
  // With a host output list, every value the program changed is written into it.
  void applyOnAudioThread(int32_t index, int32_t sampleOffset, void* outputChanges) noexcept;
  // The host learns of a program loaded inside process only through its output parameter
  // changes: one point per parameter whose normalized value differs from before the load.
  void reportChangedValues(int32_t sampleOffset, void* outputChanges) noexcept;

  const plugin::FactoryProgramList list_;  // a copy: later changes by the processor don't count
  const std::shared_ptr<param::Parameter> parameter_;
  const ApplyFunc apply_;
  // Every parameter of the registry but the selection parameter (the host set that one
  // itself), and the values they had before the audio thread's last load; sized at
  // creation, so the audio thread only overwrites them.
  const std::vector<std::shared_ptr<param::Parameter>> reported_;
  std::vector<double> valuesBefore_;
  // The selection word; every update is a compare-and-swap or an atomic OR/AND, so the
  // controller, the editor and the audio thread never wait for each other.
  std::atomic<uint32_t> selection_{0};
};

}  // namespace corvan::bridge
