// `tovra render IN.wav OUT.wav [options]`: a sound file through the plug-in, with settings,
// a factory program, sample-accurate automation and an appended tail, into a 32-bit float
// WAV file; reports peak, RMS and the audible tail.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tovra::tool {

// `words` are the arguments after "render". Returns the exit status: 0, or 1 with one line
// on `errors` and no output file.
int RunRender(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors);

}  // namespace tovra::tool
