// The reverb processor behind both classes: three parameters over the stereo effect layout,
// the reverb engine run over each block, the five factory programs and the program bank that
// travels in the component state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/editor/editor.h"
#include "framework/param/parameter.h"
#include "framework/plugin/capabilities.h"
#include "framework/process/base_processor.h"
#include "tovra/programbank/bank.h"
#include "tovra/reverb/reverb_dsp.h"

namespace corvan::panelkit {
struct Layout;
}  // namespace corvan::panelkit

namespace tovra::product {

inline constexpr double kMinimumSampleRate = 8000;
inline constexpr double kMaximumSampleRate = 384000;

class processor final : public corvan::plugin::StatefulProcessor,
                        public corvan::plugin::FactoryProgramProvider,
                        public corvan::plugin::EditorProvider {
 public:
  explicit processor(bool retained);

  std::shared_ptr<corvan::bus::Configuration> GetBuses() override { return base.GetBuses(); }
  std::shared_ptr<corvan::param::Registry> GetParameters() override { return base.GetParameters(); }
  int32_t GetLatencySamples() override { return 0; }
  int32_t GetTailSamples() override;
  // Fails for rates outside [8000, 384000] Hz; the engine then keeps its previous rate.
  corvan::Error Initialize(double sampleRate, int32_t maxBlockSize) override;
  // [audio thread] Reads the parameters once and runs the engine over the whole block.
  void ProcessAudio(corvan::process::Context& context) override;
  corvan::Error SetActive(bool active) override { return base.SetActive(active); }

  corvan::plugin::FactoryProgramList FactoryPrograms() override;
  corvan::Error ApplyFactoryProgram(int32_t index) override;
  corvan::Error LoadCustomState(corvan::ByteReader& reader) override;
  corvan::Error SaveCustomState(corvan::ByteWriter& writer) override;

  // The panel of two dials (T60, Mix) and the Algorithm list, titled with the class's name.
  std::unique_ptr<corvan::plugin::EditorView> CreateEditor(
      const corvan::plugin::EditorContext& context) override;
  corvan::panelkit::Layout layout() const;

  bool Retained() const { return retained; }
  const programbank::Bank& Bank() const { return *bank; }

 private:
  corvan::process::BaseProcessor base;
  std::array<std::shared_ptr<corvan::param::Parameter>, 3> controls;  // T60, Mix, Algorithm
  std::unique_ptr<programbank::Bank> bank;
  reverb::reverbDSP dsp;  // touched by ProcessAudio, and by Initialize outside processing
  bool retained;
};

std::unique_ptr<processor> newProcessor(bool retained);

// The samples a decay at `t60Milliseconds` needs to fall by 60 dB, plus the longest delay line
// of `algorithm`, at `sampleRate`, rounded up; 0 for a rate that is not positive.
int32_t reverbTailSamples(double t60Milliseconds, int algorithm, double sampleRate);

}  // namespace tovra::product
