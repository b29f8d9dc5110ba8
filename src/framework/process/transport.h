// The host's transport (tempo, time signature and positions) as one block sees it.
#pragma once

#include <cstdint>

namespace corvan::process {

// Fields whose validity flag is clear stay 0.
struct TransportInfo {
  bool IsPlaying = false;
  bool IsRecording = false;
  bool IsCycling = false;
  double Tempo = 0;  // beats per minute
  int32_t TimeSigNumerator = 0;
  int32_t TimeSigDenominator = 0;
  double ProjectTimeMusic = 0;  // quarter notes
  double BarPositionMusic = 0;  // quarter notes
  double CycleStartMusic = 0;
  double CycleEndMusic = 0;
  int64_t ProjectTimeSamples = 0;
  int64_t ContinuousTimeSamples = 0;
  int32_t SamplesToNextClock = 0;
  bool HasTempo = false;
  bool HasTimeSignature = false;
  bool HasMusicalTime = false;
  bool HasBarPosition = false;
  bool HasCycle = false;
  bool HasContinuousTime = false;

  // 60 / Tempo * sampleRate with a valid positive tempo, else 0.
  double GetSamplesPerBeat(double sampleRate) const;
  // Beats (quarter notes) per bar from the time signature, 0 without a valid one.
  double GetBeatsPerBar() const;
  // The position inside the current bar in quarter notes, 0 without musical time and a bar
  // position.
  double GetBeatInBar() const;
};

}  // namespace corvan::process
