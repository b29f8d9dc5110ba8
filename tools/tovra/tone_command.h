// `tovra tone OUT.wav [--rate HZ]`: a short dry test signal for listening to a reverb: three
// percussive clicks, a decaying A major chord and a last click just before the end. Mono,
// 32-bit float, the same samples on every run.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/tovra/wav_file.h"

namespace tovra::tool {

// The test signal at `sampleRate`, one channel.
Audio MakeTestTone(int sampleRate);

int RunTone(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors);

}  // namespace tovra::tool
