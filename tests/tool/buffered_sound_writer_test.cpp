// The render's output buffer: the sound must arrive whole and in order, in writes of at least
// 64 KiB but the last, and the wrapped writer must finish only after the last sample.
#include "tools/tovra/buffered_sound_writer.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tovra::tool {
namespace {

// Feeds a BufferedSoundWriter that wraps a recording writer, then checks what reached the
// recorder. The log lives outside the recorder because the buffer takes ownership of the recorder,
// while the test still has to read the log afterwards. One test compares content, order and write
// sizes; the other has the recorder fail and expects its message back from Write or Commit.
struct Received {
  std::vector<float> samples;
  std::vector<size_t> writeFrames;
  size_t framesAtCommit = 0;
  bool committed = false;
};

// Logs each call in a Received it does not own, which must outlive it. A non-empty failure is
// returned by every Write, though the samples are logged all the same; Commit succeeds in either
// case.
class RecordingWriter final : public SoundWriter {
 public:
  RecordingWriter(Received* received, int channels, std::string failure = "")
      : received_(received),
        channels_(static_cast<size_t>(channels)),
        failure_(std::move(failure)) {}
  std::string Write(const float* interleaved, size_t frames) override {
    received_->samples.insert(received_->samples.end(), interleaved,
                              interleaved + frames * channels_);
    received_->writeFrames.push_back(frames);
    return failure_;
  }
  std::string Commit() override {
    received_->committed = true;
    // Counted at this moment, so samples written after Commit would leave it short of the total.
    received_->framesAtCommit = received_->samples.size() / channels_;
    return "";
  }

 private:
  Received* received_;
  size_t channels_;
  std::string failure_;
};

TEST(BufferedSoundWriter, PassesEverySampleInOrderInLargeWrites) {
  struct Case {
    int channels;
    size_t block;
    size_t frames;
  };
  // Blocks that divide the buffer, that do not, one frame, and one larger than the buffer.
  const Case cases[] = {
      {2, 512, 48000 * 3 + 77}, {2, 1000, 90001}, {1, 1, 40000}, {6, 37, 20000}, {2, 20000, 70000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("channels " + std::to_string(c.channels) + " block " + std::to_string(c.block));
    Received received;
    BufferedSoundWriter writer(std::make_unique<RecordingWriter>(&received, c.channels),
                               c.channels);
    std::vector<float> sound(c.frames * static_cast<size_t>(c.channels));
    // Each sample gets its own value, so a lost, repeated or swapped one shows. The largest case
    // has 288,154 samples, below 2^24, so a float holds every value exactly.
    std::iota(sound.begin(), sound.end(), 1.0f);
    for (size_t at = 0; at < c.frames; at += c.block) {
      // The last block may be short: 144,077 frames in blocks of 512 end with one of 205.
      const size_t frames = std::min(c.block, c.frames - at);
      ASSERT_EQ(writer.Write(sound.data() + at * static_cast<size_t>(c.channels), frames), "");
    }
    EXPECT_FALSE(received.committed);
    ASSERT_EQ(writer.Commit(), "");
    EXPECT_TRUE(received.committed);
    EXPECT_EQ(received.framesAtCommit, c.frames);
    EXPECT_EQ(received.samples, sound);
    ASSERT_FALSE(received.writeFrames.empty());
    const size_t frameBytes = static_cast<size_t>(c.channels) * sizeof(float);
    // Leaves out the last write, which may be smaller because it carries the remainder.
    for (size_t index = 0; index + 1 < received.writeFrames.size(); ++index) {
      EXPECT_GE(received.writeFrames[index] * frameBytes, kSoundWriteBytes) << "write " << index;
    }
  }
}

TEST(BufferedSoundWriter, ReportsTheWrappedWritersFailure) {
  Received received;
  BufferedSoundWriter writer(std::make_unique<RecordingWriter>(&received, 2, "disk full"), 2);
  std::vector<float> block(1024, 0.5f);
  std::string failure;
  // Each round adds 512 × 2 × 4 = 4,096 bytes, so 16 rounds make 64 KiB and 100 rounds go far
  // beyond it. The error must appear on the way, without a Commit.
  for (int round = 0; round < 100 && failure.empty(); ++round)
    failure = writer.Write(block.data(), 512);
  EXPECT_EQ(failure, "disk full");
  // Also what is still held when the sound ends.
  Received late;
  BufferedSoundWriter short_(std::make_unique<RecordingWriter>(&late, 2, "disk full"), 2);
  // 4,096 bytes are too few to cause a write, so the failure can only appear when Commit passes
  // them on.
  ASSERT_EQ(short_.Write(block.data(), 512), "");
  EXPECT_EQ(short_.Commit(), "disk full");
  // After a failed last write, the wrapped writer must not be told to finish.
  EXPECT_FALSE(late.committed);
}

}  // namespace
}  // namespace tovra::tool
