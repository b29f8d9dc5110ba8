// Transport arithmetic.
#include "framework/process/transport.h"

#include <cmath>

namespace corvan::process {

double TransportInfo::GetSamplesPerBeat(double sampleRate) const {
  // Written as !(Tempo > 0) so that NaN is rejected too.
  if (!HasTempo || !(Tempo > 0)) return 0;
  // 120 beats per minute at 48000 Hz gives 24000.
  return 60.0 / Tempo * sampleRate;
}

double TransportInfo::GetBeatsPerBar() const {
  if (!HasTimeSignature || TimeSigNumerator <= 0 || TimeSigDenominator <= 0) return 0;
  // 6/8 gives 3 quarter notes; the leading 4.0 keeps the division in floating point.
  return 4.0 * TimeSigNumerator / TimeSigDenominator;
}

double TransportInfo::GetBeatInBar() const {
  if (!HasMusicalTime || !HasBarPosition) return 0;
  return ProjectTimeMusic - BarPositionMusic;
}

}  // namespace corvan::process
