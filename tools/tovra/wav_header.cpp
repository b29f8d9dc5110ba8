// Float WAV headers for streams and for regular files.
#include "tools/tovra/wav_header.h"

namespace tovra::tool {
namespace {

constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;

void put32(std::vector<unsigned char>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

void put16(std::vector<unsigned char>& out, uint16_t value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void putTag(std::vector<unsigned char>& out, const char* tag) {
  for (int index = 0; index < 4; ++index) out.push_back(static_cast<unsigned char>(tag[index]));
}

// What differs between the two layouts.
struct Layout {
  bool formatExtensionField;  // the format chunk's 2-byte extension size, 0 here
  uint32_t padBytes;          // a PAD chunk of this many zero bytes before the data, if any
};

// The chunks' sizes in front of the data, after the RIFF size field.
uint32_t bytesAfterRiffSize(const Layout& layout) {
  const uint32_t format = 8 + 16 + (layout.formatExtensionField ? 2 : 0);
  const uint32_t pad = layout.padBytes > 0 ? 8 + layout.padBytes : 0;
  return 4 + format + (8 + 4) + pad + 8;  // WAVE, fmt, fact, PAD, data
}

std::vector<unsigned char> header(int sampleRate, int channels, std::optional<uint64_t> frames,
                                  const Layout& layout) {
  const auto blockAlign = static_cast<uint32_t>(channels) * 4;
  const uint32_t before = bytesAfterRiffSize(layout);
  uint32_t dataBytes = kUnknownSize, riffBytes = kUnknownSize, factFrames = kUnknownSize;
  if (frames && *frames * blockAlign <= kUnknownSize - before) {
    dataBytes = static_cast<uint32_t>(*frames * blockAlign);
    riffBytes = before + dataBytes;
    factFrames = static_cast<uint32_t>(*frames);
  }
  std::vector<unsigned char> out;
  putTag(out, "RIFF");
  put32(out, riffBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, layout.formatExtensionField ? 18 : 16);
  put16(out, 3);  // IEEE float
  put16(out, static_cast<uint16_t>(channels));
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
  put16(out, static_cast<uint16_t>(blockAlign));
  put16(out, 32);
  if (layout.formatExtensionField) put16(out, 0);  // no extension
  putTag(out, "fact");
  put32(out, 4);
  put32(out, factFrames);
  if (layout.padBytes > 0) {
    putTag(out, "PAD ");
    put32(out, layout.padBytes);
    out.insert(out.end(), layout.padBytes, 0);
  }
  putTag(out, "data");
  put32(out, dataBytes);
  return out;
}

// libsndfile keeps room for the PEAK chunk it may write (version, time stamp, and a value and a
// position per channel) and fills it with padding when there is none.
Layout fileLayout(int channels) { return {false, 8 + 8 * static_cast<uint32_t>(channels)}; }

}  // namespace

std::vector<unsigned char> FloatWavHeader(int sampleRate, int channels,
                                          std::optional<uint64_t> frames) {
  return header(sampleRate, channels, frames, {true, 0});
}

std::vector<unsigned char> FloatWavFileHeader(int sampleRate, int channels, uint64_t frames) {
  return header(sampleRate, channels, frames, fileLayout(channels));
}

size_t FloatWavFileHeaderBytes(int channels) {
  return 8 + bytesAfterRiffSize(fileLayout(channels));
}

}  // namespace tovra::tool
