// IAudioProcessor with the processing records, speaker arrangements and sample sizes.
#pragma once

#include "vst3/base.h"

namespace corvan::vst3 {

struct IParameterChanges;
struct IEventList;

inline constexpr Uid kIAudioProcessorIid =
    Uid::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr Uid kIProcessContextRequirementsIid =
    Uid::FromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
inline constexpr Uid kIAudioPresentationLatencyIid =
    Uid::FromWords(0x309ECE78, 0xEB7D4FAE, 0x8B2225D9, 0x09FD08B6);

inline constexpr int32 kSample32 = 0;
inline constexpr int32 kSample64 = 1;
inline constexpr int32 kRealtime = 0;
inline constexpr int32 kPrefetch = 1;
inline constexpr int32 kOffline = 2;
inline constexpr uint32 kNoTail = 0;
inline constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

// Speaker bits and the arrangements built from them. kMono is the M speaker, not centre.
inline constexpr SpeakerArrangement kSpeakerL = 1ull << 0;
inline constexpr SpeakerArrangement kSpeakerR = 1ull << 1;
inline constexpr SpeakerArrangement kSpeakerC = 1ull << 2;
inline constexpr SpeakerArrangement kSpeakerLfe = 1ull << 3;
inline constexpr SpeakerArrangement kSpeakerLs = 1ull << 4;
inline constexpr SpeakerArrangement kSpeakerRs = 1ull << 5;
inline constexpr SpeakerArrangement kSpeakerM = 1ull << 19;
inline constexpr SpeakerArrangement kEmptyArrangement = 0;
inline constexpr SpeakerArrangement kMonoArrangement = kSpeakerM;
inline constexpr SpeakerArrangement kStereoArrangement = 0x3;
inline constexpr SpeakerArrangement k40MusicArrangement = 0x33;
inline constexpr SpeakerArrangement k50Arrangement = 0x37;
inline constexpr SpeakerArrangement k51Arrangement = 0x3F;
inline constexpr SpeakerArrangement k70MusicArrangement = 0x637;
inline constexpr SpeakerArrangement k71MusicArrangement = 0x63F;

struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;  // after 4 bytes of padding
};
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8);
static_assert(offsetof(ProcessSetup, sampleRate) == 16);

struct AudioBusBuffers {
  int32 numChannels;
  uint64 silenceFlags;  // after 4 bytes of padding
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);

struct FrameRate {
  static constexpr uint32 kPullDownRate = 1;
  static constexpr uint32 kDropRate = 2;
  uint32 framesPerSecond;
  uint32 flags;
};
static_assert(sizeof(FrameRate) == 8);

struct Chord {
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};
static_assert(sizeof(Chord) == 4);

struct ProcessContext {
  // State bits; not in numeric order in the published header, bit 0 unused.
  static constexpr uint32 kPlaying = 1u << 1;
  static constexpr uint32 kCycleActive = 1u << 2;
  static constexpr uint32 kRecording = 1u << 3;
  static constexpr uint32 kSystemTimeValid = 1u << 8;
  static constexpr uint32 kProjectTimeMusicValid = 1u << 9;
  static constexpr uint32 kTempoValid = 1u << 10;
  static constexpr uint32 kBarPositionValid = 1u << 11;
  static constexpr uint32 kCycleValid = 1u << 12;
  static constexpr uint32 kTimeSigValid = 1u << 13;
  static constexpr uint32 kSmpteValid = 1u << 14;
  static constexpr uint32 kClockValid = 1u << 15;
  static constexpr uint32 kContTimeValid = 1u << 17;
  static constexpr uint32 kChordValid = 1u << 18;

  uint32 state;
  double sampleRate;  // after 4 bytes of padding
  TSamples projectTimeSamples;
  int64 systemTime;
  TSamples continousTimeSamples;  // the published spelling
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8);
static_assert(offsetof(ProcessContext, sampleRate) == 8);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40);
static_assert(offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, frameRate) == 96);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);

struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  AudioBusBuffers* inputs;  // after 4 bytes of padding
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8);
static_assert(offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, inputEvents) == 56);
static_assert(offsetof(ProcessData, processContext) == 72);

// IAudioProcessor. process runs on the [audio thread] while processing is on; every other
// slot runs on the [main thread].
struct IAudioProcessorVtbl {
  FUnknownVtbl unknown;
  tresult (*setBusArrangements)(void* self, SpeakerArrangement* inputs, int32 numIns,
                                SpeakerArrangement* outputs, int32 numOuts);
  tresult (*getBusArrangement)(void* self, BusDirection dir, int32 index,
                               SpeakerArrangement* arrangement);
  tresult (*canProcessSampleSize)(void* self, int32 symbolicSampleSize);
  uint32 (*getLatencySamples)(void* self);
  tresult (*setupProcessing)(void* self, ProcessSetup* setup);
  tresult (*setProcessing)(void* self, TBool state);
  tresult (*process)(void* self, ProcessData* data);
  uint32 (*getTailSamples)(void* self);
};
static_assert(sizeof(IAudioProcessorVtbl) == 11 * sizeof(void*));
static_assert(offsetof(IAudioProcessorVtbl, setBusArrangements) == 3 * sizeof(void*));
static_assert(offsetof(IAudioProcessorVtbl, process) == 9 * sizeof(void*));

struct IAudioProcessor {
  const IAudioProcessorVtbl* vtbl;
};

}  // namespace corvan::vst3
