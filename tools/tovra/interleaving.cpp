// Interleaving and de-interleaving, four stereo frames per step where it matters.
#include "tools/tovra/interleaving.h"

#include <emmintrin.h>

namespace tovra::tool {
namespace {

// Converts between interleaved sample frames and one float buffer per channel, taking 16-bit or
// float input. The two Deinterleave overloads share one template, which lets an SSE2 loop take
// stereo frames in groups of four and passes the remainder, or any other channel layout, to a
// plain loop. Interleave goes the other way with the same split inside one function. Vector loads
// and stores are the unaligned kind, so buffers need no special alignment.
constexpr float kSixteenBitScale = 1.0f / 32768.0f;

float toFloat(short sample) { return static_cast<float>(sample) * kSixteenBitScale; }
// Float samples pass through unscaled; the overload exists so that one template serves both sample
// types.
float toFloat(float sample) { return sample; }

template <typename Sample>
void deinterleaveEach(const Sample* from, size_t channels, size_t frames, float* const* to,
                      size_t count, size_t at) {
  // The stride is `channels` even when `count` is smaller: the first two channels of six-channel
  // frames are read at every sixth sample, from offsets 0 and 1.
  for (size_t channel = 0; channel < count; ++channel) {
    float* destination = to[channel] + at;
    const Sample* source = from + channel;
    for (size_t frame = 0; frame < frames; ++frame)
      destination[frame] = toFloat(source[frame * channels]);
  }
}

// Four stereo frames of 16-bit samples: each 32-bit lane holds a frame, left in its low half.
size_t deinterleaveStereo(const short* from, size_t frames, float* left, float* right) {
  const __m128 scale = _mm_set1_ps(kSixteenBitScale);
  size_t frame = 0;
  for (; frame + 4 <= frames; frame += 4) {
    const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * frame));
    // The left shift drops the right sample, and the arithmetic shift back extends the left one's
    // sign. A lane of 0xFFFF8000 becomes 0x80000000, then -32768, which scales to -1.0; its high
    // half gives -1 for the right.
    const __m128i low = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
    const __m128i high = _mm_srai_epi32(pairs, 16);
    _mm_storeu_ps(left + frame, _mm_mul_ps(_mm_cvtepi32_ps(low), scale));
    _mm_storeu_ps(right + frame, _mm_mul_ps(_mm_cvtepi32_ps(high), scale));
  }
  return frame;
}

size_t deinterleaveStereo(const float* from, size_t frames, float* left, float* right) {
  size_t frame = 0;
  for (; frame + 4 <= frames; frame += 4) {
    const __m128 first = _mm_loadu_ps(from + 2 * frame);
    const __m128 second = _mm_loadu_ps(from + 2 * frame + 4);
    // The inputs are L0 R0 L1 R1 and L2 R2 L3 R3. Elements 0 and 2 of each make the left channel,
    // elements 1 and 3 the right.
    _mm_storeu_ps(left + frame, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(right + frame, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
  }
  return frame;
}

template <typename Sample>
void deinterleave(const Sample* from, size_t channels, size_t frames, float* const* to,
                  size_t count, size_t at) {
  // Both must be 2: the vector loop assumes two samples per frame and writes to two destinations.
  if (channels == 2 && count == 2) {
    const size_t done = deinterleaveStereo(from, frames, to[0] + at, to[1] + at);
    // `from` moves in samples, the others in frames. Of 10 frames, 8 are done: `from` advances by
    // 16, and 2 frames remain for the plain loop.
    from += 2 * done;
    frames -= done;
    at += done;
  }
  deinterleaveEach(from, channels, frames, to, count, at);
}

}  // namespace

void Deinterleave(const short* from, size_t channels, size_t frames, float* const* to, size_t count,
                  size_t at) {
  deinterleave(from, channels, frames, to, count, at);
}

void Deinterleave(const float* from, size_t channels, size_t frames, float* const* to, size_t count,
                  size_t at) {
  deinterleave(from, channels, frames, to, count, at);
}

void Interleave(const float* const* from, size_t channels, size_t frames, float* to) {
  size_t frame = 0;
  if (channels == 2) {
    const float* left = from[0];
    const float* right = from[1];
    for (; frame + 4 <= frames; frame += 4) {
      const __m128 l = _mm_loadu_ps(left + frame);
      const __m128 r = _mm_loadu_ps(right + frame);
      // The low halves give L0 R0 L1 R1, the high halves L2 R2 L3 R3.
      _mm_storeu_ps(to + 2 * frame, _mm_unpacklo_ps(l, r));
      _mm_storeu_ps(to + 2 * frame + 4, _mm_unpackhi_ps(l, r));
    }
  }
  // A channel at a time, so that the compiler sees one source and one destination.
  for (size_t channel = 0; channel < channels; ++channel) {
    const float* source = from[channel];
    float* destination = to + channel;
    // Starts where the vector loop stopped: at most three frames are left for stereo, all of them
    // for other layouts.
    for (size_t at = frame; at < frames; ++at) destination[at * channels] = source[at];
  }
}

}  // namespace tovra::tool
