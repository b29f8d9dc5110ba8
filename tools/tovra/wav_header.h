// The headers of the 32-bit float WAV files the tool writes, built byte by byte: one for
// streams, whose length may be unknown when the header goes out, and one for regular files,
// written once the length is known.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tovra::tool {

// The header of a 32-bit float WAV (format 3, with the fact chunk that non-PCM data needs) for a
// stream; without `frames` the sizes are 0xFFFFFFFF.
std::vector<unsigned char> FloatWavHeader(int sampleRate, int channels,
                                          std::optional<uint64_t> frames);

// The header of a regular 32-bit float WAV file of `frames` frames, laid out byte for byte as
// libsndfile lays out the files it writes without a PEAK chunk (a 16-byte format chunk, the
// fact chunk, and a PAD chunk where the PEAK chunk would be), so that files written before and
// after stay the same bytes. Sizes past 4 GiB are 0xFFFFFFFF, as in a stream.
std::vector<unsigned char> FloatWavFileHeader(int sampleRate, int channels, uint64_t frames);

// How many bytes FloatWavFileHeader gives for `channels` channels.
size_t FloatWavFileHeaderBytes(int channels);

}  // namespace tovra::tool
