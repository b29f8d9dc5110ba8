// BufferedSoundWriter: gathering blocks into large writes, and handing the rest over on Commit.
#include "tools/tovra/buffered_sound_writer.h"

#include <algorithm>

namespace tovra::tool {

BufferedSoundWriter::BufferedSoundWriter(std::unique_ptr<SoundWriter> inner, int channels)
    : inner_(std::move(inner)), channels_(static_cast<size_t>(std::max(channels, 1))) {
  const size_t frameBytes = channels_ * sizeof(float);
  capacityFrames_ = (kSoundWriteBytes + frameBytes - 1) / frameBytes;
  pending_.reserve(capacityFrames_ * channels_);
}

std::string BufferedSoundWriter::Write(const float* interleaved, size_t frames) {
  while (frames > 0) {
    const size_t held = pending_.size() / channels_;
    // A write at least as large as the buffer, arriving with nothing held, goes straight on.
    if (held == 0 && frames >= capacityFrames_) return inner_->Write(interleaved, frames);
    const size_t taken = std::min(frames, capacityFrames_ - held);
    pending_.insert(pending_.end(), interleaved, interleaved + taken * channels_);
    interleaved += taken * channels_;
    frames -= taken;
    if (held + taken == capacityFrames_) {
      if (std::string failure = flush(); !failure.empty()) return failure;
    }
  }
  return "";
}

std::string BufferedSoundWriter::Commit() {
  if (std::string failure = flush(); !failure.empty()) return failure;
  return inner_->Commit();
}

std::string BufferedSoundWriter::flush() {
  if (pending_.empty()) return "";
  std::string failure = inner_->Write(pending_.data(), pending_.size() / channels_);
  pending_.clear();
  return failure;
}

}  // namespace tovra::tool
