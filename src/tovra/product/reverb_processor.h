// The reverb processor behind both classes: three parameters over the stereo effect layout,
// the reverb engine run over each block, the factory programs and the program bank that
// travels in the component state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/editor/editor.h"
#include "framework/param/parameter.h"
#include "framework/plugin/capabilities.h"
#include "framework/process/base_processor.h"
#include "framework/process/sub_blocks.h"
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
                        public corvan::plugin::EditorProvider,
                        public corvan::process::SubBlockProcessor {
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
  // [audio thread] Automated blocks: sub-blocks that share T60 and Algorithm run as one engine
  // call in which only the mix changes at their starts.
  void BeginSubBlock(corvan::process::Context& context, std::ptrdiff_t start) noexcept override;
  void ProcessSubBlocks(corvan::process::Context& context) override;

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
  // The three parameters as the engine takes them.
  struct settings {
    float t60 = 0;
    float mix = 0;
    reverb::Algorithm algorithm = reverb::Algorithm::network;
  };
  // The settings for the parameters' current values. Each is derived again only when its
  // parameter's normalized value (compared bit for bit) differs from the one it was derived from.
  const settings& currentSettings() noexcept;
  settings current;
  std::array<uint64_t, 3> derivedFrom;  // the normalized values' bits; none matches at first
  // The engine over [from, to) of the block, clipped to the first `count` samples, with the
  // mix schedule numbered from `from`.
  void render(corvan::process::Context& context, size_t count, std::ptrdiff_t from,
              std::ptrdiff_t to, float t60, reverb::Algorithm algorithm,
              const reverb::MixRun& mixes) noexcept;
  // Silences output samples past `count` and every output channel after the second.
  static void clearBeyond(corvan::process::Context& context, size_t count) noexcept;
  // ProcessAudio for every block but one frame: out of line, so that the one-frame path keeps
  // to a few registers.
  [[gnu::noinline]] void processBlock(corvan::process::Context& context) noexcept;
  // One frame in and out of the stereo pair, and no other output channel.
  static bool isOneFrame(const corvan::process::Context& context) noexcept;
  // The samples every channel of the stereo pair has.
  static size_t stereoLength(const corvan::process::Context& context) noexcept;

  reverb::reverbDSP dsp;  // touched by ProcessAudio, and by Initialize outside processing

  // The automated block's sub-blocks that still wait for the engine: from `runStart` on, with
  // one T60 and one algorithm, and the mix of each sub-block whose mix differs from the one
  // before. A run ends at a change of T60 or algorithm, or when its mixes are full.
  static constexpr int kRunMixes = 64;
  std::array<reverb::MixSegment, kRunMixes> runMixes{};
  int runMixCount = 0;
  std::ptrdiff_t runStart = 0;
  float runT60 = 0;
  reverb::Algorithm runAlgorithm = reverb::Algorithm::network;
  // Sub-blocks that begin after the run's own are flushed up to their start.
  void flushRun(corvan::process::Context& context, std::ptrdiff_t end) noexcept;
  // A new run from `start` with the settings `now`, after flushing the open one. Out of line:
  // BeginSubBlock's common case then needs no registers saved.
  [[gnu::noinline]] void beginRun(corvan::process::Context& context, std::ptrdiff_t start,
                                  const settings& now) noexcept;

  bool retained;
};

std::unique_ptr<processor> newProcessor(bool retained);

// The samples a decay at `t60Milliseconds` needs to fall by 60 dB, plus the longest delay line
// of `algorithm`, at `sampleRate`, rounded up; 0 for a rate that is not positive.
int32_t reverbTailSamples(double t60Milliseconds, reverb::Algorithm algorithm, double sampleRate);

}  // namespace tovra::product
