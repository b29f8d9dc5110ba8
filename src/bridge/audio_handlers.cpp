// Handlers of the audio path: IAudioProcessor's setupProcessing, setProcessing and process.
#include "bridge/audio_path.h"
#include "bridge/component_impl.h"
#include "bridge/dispatch.h"
#include "bridge/handlers.h"
#include "dsp/flush_denormals.h"

using corvan::bridge::ComponentID;
using corvan::bridge::componentWrapper;
using corvan::bridge::dispatchResult;
using corvan::bridge::resultOf;
namespace vst3 = corvan::vst3;

namespace {

// Every registered component is a componentImpl.
corvan::bridge::audioPath& audioOf(componentWrapper& wrapper) {
  return static_cast<corvan::bridge::componentImpl&>(*wrapper.component).audio();
}

}  // namespace

vst3::tresult BridgeAudioSetupProcessing(ComponentID id, vst3::ProcessSetup* setup) noexcept {
  return dispatchResult("BridgeAudioSetupProcessing", id, [&](componentWrapper& wrapper) {
    if (setup == nullptr) return resultOf(audioOf(wrapper).SetupProcessing(nullptr));
    corvan::bridge::ProcessSetupRecord record;
    record.ProcessMode = setup->processMode;
    record.SymbolicSampleSize = setup->symbolicSampleSize;
    record.MaxSamplesPerBlock = setup->maxSamplesPerBlock;
    record.SampleRate = setup->sampleRate;
    return resultOf(audioOf(wrapper).SetupProcessing(&record));
  });
}

vst3::tresult BridgeAudioSetProcessing(ComponentID id, int32_t state) noexcept {
  return dispatchResult("BridgeAudioSetProcessing", id, [&](componentWrapper& wrapper) {
    return resultOf(audioOf(wrapper).SetProcessing(state != 0));
  });
}

// `flatten`: the guard and the lease's checks inline into the handler, one call level less on
// a path whose register saves and returns cost as much as a one-frame block's plumbing.
[[gnu::flatten]] vst3::tresult BridgeAudioProcess(ComponentID id,
                                                  vst3::ProcessData* data) noexcept {
  // The whole call, lookup included, runs with denormals flushed; the host's floating-point
  // state comes back when the scope ends, also after a caught failure.
  corvan::dsp::ScopedFlushDenormals flushDenormals;
  return corvan::bridge::recoverPanicResult("BridgeAudioProcess", [&]() -> vst3::tresult {
    const corvan::bridge::componentLease lease(id);
    if (lease.get() == nullptr) return vst3::kResultFalse;
    return resultOf(audioOf(*lease.get()).Process(data));
  });
}
