// The engine's algorithms and the one table that describes them: the option text the user
// picks, and the reverberators each one runs.
#pragma once

#include <array>

namespace tovra::reverb {

// The algorithms, numbered as the options of the Algorithm parameter. Options are appended,
// never reordered or renumbered: a saved project's Algorithm value names a position. It is
// saved normalized (position / (count - 1)), so an appended option also needs the state loader
// to rescale the values that projects saved with fewer options.
enum class Algorithm : int {
  network,         // the network reverberator alone
  jc,              // the JC reverberator alone
  prc,             // the PRC reverberator alone
  networkJcBlend,  // JC on the sum of the inputs, the network on their difference
  prcJcBlend,      // JC on the sum of the inputs, PRC on their difference
};
inline constexpr int kAlgorithmCount = 5;

// The reverberators an algorithm runs, as bits of a set.
enum ReverberatorBit : unsigned {
  kNetworkReverberator = 1u << 0,
  kJcReverberator = 1u << 1,
  kPrcReverberator = 1u << 2,
};

struct AlgorithmDescriptor {
  Algorithm algorithm;
  const char* name;        // the option's text
  unsigned reverberators;  // ReverberatorBit values
};

inline constexpr std::array<AlgorithmDescriptor, kAlgorithmCount> kAlgorithms = {{
    {Algorithm::network, "modified TOVRA \"NRev\"", kNetworkReverberator},
    {Algorithm::jc, "modified TOVRA \"JCRev\"", kJcReverberator},
    {Algorithm::prc, "modified TOVRA \"PRCRev\"", kPrcReverberator},
    {Algorithm::networkJcBlend, "TOVRA \"NRev\" & \"JCRev\" blend",
     kJcReverberator | kNetworkReverberator},
    {Algorithm::prcJcBlend, "TOVRA \"PRCRev\" & \"JCRev\" blend",
     kJcReverberator | kPrcReverberator},
}};

// Every row in its algorithm's place, with an option text and a reverberator: a row left out
// of the table (zero-filled by the array) fails here.
constexpr bool algorithmTableIsComplete() {
  for (int i = 0; i < kAlgorithmCount; ++i) {
    const AlgorithmDescriptor& row = kAlgorithms[static_cast<std::size_t>(i)];
    if (static_cast<int>(row.algorithm) != i || row.name == nullptr || row.reverberators == 0) {
      return false;
    }
  }
  return true;
}
static_assert(algorithmTableIsComplete(), "kAlgorithms lists every algorithm in its place");

// The algorithm's row, or null for a value outside the table.
constexpr const AlgorithmDescriptor* describe(Algorithm algorithm) {
  const int index = static_cast<int>(algorithm);
  if (index < 0 || index >= kAlgorithmCount) return nullptr;
  return &kAlgorithms[static_cast<std::size_t>(index)];
}

// The longest delay line, in samples, of the reverberators `algorithm` runs at `rate`; 0 for a
// value outside the table.
int longestDelay(Algorithm algorithm, double rate);

}  // namespace tovra::reverb
