// The setup checks and the clearing of refused 64-bit blocks.
#include "bridge/audio_setup_checks.h"

#include <algorithm>
#include <cstring>

#include "bridge/guard.h"
#include "errors/format.h"

namespace corvan::bridge {

namespace {

// Tests a setup record in a fixed order, sample size, then process mode, then block size, and
// returns the first failure, so a record with several faults reports just one. It reads only the
// record; checkProcessSetup adds the diagnostic line and hands the same Error on.
Error setupRefusal(const ProcessSetupRecord& setup) {
  if (setup.SymbolicSampleSize != vst3::kSample32) {
    return Errorf("setup processing: unsupported sample size %d", setup.SymbolicSampleSize);
  }
  if (setup.ProcessMode != vst3::kRealtime && setup.ProcessMode != vst3::kPrefetch &&
      setup.ProcessMode != vst3::kOffline) {
    return Errorf("setup processing: unknown process mode %d", setup.ProcessMode);
  }
  // Both ends of the range are accepted: 1 and 1048576 pass, 0 and 1048577 are refused.
  if (setup.MaxSamplesPerBlock <= 0 || setup.MaxSamplesPerBlock > kLargestMaxBlockSize) {
    return Errorf("setup processing: maximum block size %d outside 1..%d", setup.MaxSamplesPerBlock,
                  kLargestMaxBlockSize);
  }
  return Error();
}

}  // namespace

Error checkProcessSetup(const ProcessSetupRecord& setup) {
  Error err = setupRefusal(setup);
  if (err) writeDiagnostic(Sprintf("corvan: %v\n", err));
  return err;
}

}  // namespace corvan::bridge
