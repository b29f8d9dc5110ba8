// The regular-file writer: the file it leaves is byte for byte the one libsndfile writes for the
// same samples (32-bit float WAV without a PEAK chunk), whatever the channel count, the length,
// the way the frames arrive and the file system; and until Commit the target is untouched.
#include "tools/tovra/atomic_wav_writer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "tool/tool_runner.h"

namespace tovra::tool {
namespace {

using testing::ReadText;
using testing::Scratch;

std::vector<float> signal(size_t frames, int channels) {
  std::vector<float> samples(frames * static_cast<size_t>(channels));
  for (size_t index = 0; index < samples.size(); ++index) {
    samples[index] = std::sin(static_cast<float>(index) * 0.001f) * 0.9f;
  }
  // Bit patterns a conversion would not keep.
  if (samples.size() > 3) {
    samples[1] = std::numeric_limits<float>::quiet_NaN();
    samples[2] = -std::numeric_limits<float>::infinity();
    samples[3] = std::numeric_limits<float>::denorm_min();
  }
  return samples;
}

std::string libsndfileBytes(const std::string& path, const std::vector<float>& samples,
                            int channels) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return "cannot open";
  sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
  sf_close(file);
  return ReadText(path);
}

// The frames in pieces of `piece`.
std::string writeInPieces(AtomicWavWriter& writer, const std::vector<float>& samples, int channels,
                          size_t piece) {
  const auto stride = static_cast<size_t>(channels);
  const size_t frames = samples.size() / stride;
  for (size_t frame = 0; frame < frames; frame += piece) {
    const size_t taken = std::min(piece, frames - frame);
    if (std::string failure = writer.Write(samples.data() + frame * stride, taken);
        !failure.empty()) {
      return failure;
    }
  }
  return "";
}

TEST(AtomicWavWriter, WritesTheBytesLibsndfileWrites) {
  Scratch scratch;
  std::vector<std::string> directories = {scratch.path("")};
  // Memory-backed files may or may not be written around the cache: the bytes are the same.
  const std::string shared = "/dev/shm/tovra-writer-test-" + std::to_string(getpid());
  if (std::filesystem::create_directory(shared)) directories.push_back(shared + "/");
  struct Case {
    int channels;
    size_t frames;
    size_t piece;
  };
  // Empty, shorter than the header's page, and several full writes with a ragged end; pieces
  // of one frame, of a block, and larger than a whole write.
  const Case cases[] = {{2, 0, 512},       {1, 1, 1},          {2, 1000, 37},
                        {3, 99999, 512},   {6, 300001, 4096},  {2, 262144, 1},
                        {8, 70000, 70000}, {2, 400000, 65536}, {1, 131072, 512}};
  for (const std::string& directory : directories) {
    for (const Case& test : cases) {
      SCOPED_TRACE(::testing::Message() << directory << ": " << test.channels << " × "
                                        << test.frames << " in " << test.piece);
      const std::vector<float> samples = signal(test.frames, test.channels);
      const std::string expected =
          libsndfileBytes(directory + "reference.wav", samples, test.channels);
      const std::string target = directory + "out.wav";
      std::filesystem::remove(target);
      AtomicWavWriter writer(test.channels);
      ASSERT_EQ(writer.Open(target, 44100), "");
      ASSERT_EQ(writeInPieces(writer, samples, test.channels, test.piece), "");
      EXPECT_FALSE(std::filesystem::exists(target));
      ASSERT_EQ(writer.Commit(), "");
      const std::string written = ReadText(target);
      ASSERT_EQ(written.size(), expected.size());
      EXPECT_TRUE(written == expected);
    }
  }
  std::filesystem::remove_all(shared);
}

}  // namespace
}  // namespace tovra::tool
