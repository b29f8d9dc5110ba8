// The reverb processor: sample-rate checks, what it writes in the cases it cannot process,
// that a block is the engine's own output, and the parameter conversions the engine sees.
#include "tovra/product/reverb_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/param/registry.h"
#include "framework/process/context.h"
#include "tovra/product/reverb_parameters.h"
#include "tovra/reverb/reverb_dsp.h"

namespace tovra::product {
namespace {

// A block of stereo buffers and a context pointing at them.
struct Block {
  // Outputs start at 7 rather than 0, so a sample the processor leaves untouched cannot pass for
  // one it cleared. The context only views the channel vectors, so a test that replaces them must
  // set the context's views again. Input and output lengths may differ.
  explicit Block(processor& owner, size_t inputs, size_t outputs, size_t inLength, size_t outLength)
      : in(inputs, std::vector<float>(inLength)),
        out(outputs, std::vector<float>(outLength, 7.0f)),
        context(4096, owner.GetParameters()) {
    for (auto& channel : in) context.Input.emplace_back(channel);
    for (auto& channel : out) context.Output.emplace_back(channel);
  }
  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  corvan::process::Context context;
};

// Fills both channels with repeatable noise from a fixed seed, plus one impulse each. The top 24
// bits of the state, less 2^23 and divided by 2^23, give values from -1 up to just below 1, which
// a float holds exactly. The channels differ in level and in the impulse's place and sign, so
// swapped channels show. The right vector must be at least as long as the left.
void fillImpulseAndNoise(std::vector<float>& left, std::vector<float>& right) {
  uint32_t state = 12345;
  for (size_t i = 0; i < left.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const float noise =
        static_cast<float>(static_cast<int32_t>(state >> 8) - (1 << 23)) / 8388608.0f;
    left[i] = i == 0 ? 1.0f : 0.5f * noise;
    right[i] = i == 3 ? -1.0f : 0.25f * noise;
  }
}

TEST(ReverbProcessorTest, SampleRateBounds) {
  struct Case {
    double rate;
    const char* error;  // null: accepted
  };
  // 8000 and 384000 are accepted, so both limits belong to the range. NaN needs a row of its own
  // because it compares false with both limits, and a check written as "below or above" would let
  // it through.
  const Case cases[] = {
      {44100, nullptr},
      {8000, nullptr},
      {384000, nullptr},
      {7999.5, "Tovra Reverb: unsupported sample rate 7999.5"},
      {400000, "Tovra Reverb: unsupported sample rate 400000"},
      {std::nan(""), "Tovra Reverb: unsupported sample rate NaN"},
  };
  for (const Case& c : cases) {
    auto reverb = newProcessor(false);
    corvan::Error err = reverb->Initialize(c.rate, 512);
    if (c.error == nullptr) {
      EXPECT_FALSE(err) << c.rate << ": " << err.Text();
    } else {
      EXPECT_EQ(err.Text(), c.error);
    }
  }
}

TEST(ReverbProcessorTest, SilentWhenItCannotProcess) {
  auto reverb = newProcessor(false);
  {
    // Not initialized yet. The input holds an impulse, so a dry signal passed straight through
    // would be noticed as well as outputs left at 7.
    Block uninitialized(*reverb, 2, 2, 64, 64);
    uninitialized.in[0][0] = 1;
    reverb->ProcessAudio(uninitialized.context);
    for (const auto& channel : uninitialized.out) {
      for (float sample : channel) ASSERT_EQ(sample, 0.0f);
    }
  }
  ASSERT_FALSE(reverb->Initialize(48000, 512));
  // Initialized this time, but with one input channel where the reverb needs two: both outputs
  // must still be cleared.
  Block mono(*reverb, 1, 2, 64, 64);
  mono.in[0][0] = 1;
  reverb->ProcessAudio(mono.context);
  for (const auto& channel : mono.out) {
    for (float sample : channel) ASSERT_EQ(sample, 0.0f);
  }
}

// The processor's block is n steps of the engine with the parameters converted as the
// processor converts them, computed here from the engine's per-sample reference.
TEST(ReverbProcessorTest, BlockIsTheEngineOutputAndTheRestIsCleared) {
  using reverb::Algorithm;
  const std::pair<double, Algorithm> algorithms[] = {{0.0, Algorithm::network},
                                                     {0.25, Algorithm::jc},
                                                     {0.5, Algorithm::prc},
                                                     {0.75, Algorithm::networkJcBlend},
                                                     {1.0, Algorithm::prcJcBlend}};
  for (const auto& [algorithmValue, algorithm] : algorithms) {
    auto reverb = newProcessor(false);
    ASSERT_FALSE(reverb->Initialize(48000, 512));
    reverb->GetParameters()->Get(algorithmID)->SetNormalized(algorithmValue);
    reverb->GetParameters()->Get(t60ID)->SetPlain(1234);
    reverb->GetParameters()->Get(mixID)->SetPlain(45);

    // The input has 300 frames and the output 320, so 300 are processed. The last 20 samples of
    // the first two outputs and the whole third output must be silent.
    Block block(*reverb, 2, 3, 300, 320);
    fillImpulseAndNoise(block.in[0], block.in[1]);
    reverb->ProcessAudio(block.context);

    reverb::reverbDSP reference;
    reference.setRate(48000);
    // The comparison below is exact, so the conversion has to round as the processor does: the
    // plain value as a float, widened to double, scaled, then narrowed again. 1234 ms becomes
    // 1.234 s here, and 45 percent becomes 0.45 below.
    reference.setT60(static_cast<float>(static_cast<double>(1234.0f) * 0.001));
    const float mix = static_cast<float>(static_cast<double>(45.0f) * 0.01);
    for (size_t i = 0; i < 300; ++i) {
      // The reference keeps its delay lines between calls, so the frames must be fed once each and
      // in order.
      const reverb::Frame want = reference.sample(algorithm, block.in[0][i], block.in[1][i], mix);
      ASSERT_EQ(block.out[0][i], want.left) << "algorithm " << algorithmValue << " sample " << i;
      ASSERT_EQ(block.out[1][i], want.right) << "algorithm " << algorithmValue << " sample " << i;
    }
    for (size_t i = 300; i < 320; ++i) {
      ASSERT_EQ(block.out[0][i], 0.0f);
      ASSERT_EQ(block.out[1][i], 0.0f);
    }
    for (float sample : block.out[2]) ASSERT_EQ(sample, 0.0f);
  }
}

// Blocks of one frame take the per-sample step directly; shapes around that case (a longer
// side, a third output channel, no rate yet) must keep the general rules: the frame is the
// engine's, everything past it and every further channel is silent.
TEST(ReverbProcessorTest, OneFrameBlocksAreTheStepAndShapesAroundThemStayCleared) {
  struct Shape {
    size_t outputs;
    size_t inLength;
    size_t outLength;
  };
  // In turn: the plain case, a third output to clear, an input longer than the output, and an
  // output longer than the input. One frame is processed in all four; in the last, output samples
  // 1 and 2 must be cleared.
  const Shape shapes[] = {{2, 1, 1}, {3, 1, 1}, {2, 4, 1}, {2, 1, 3}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE("outputs " + std::to_string(shape.outputs) + ", in " +
                 std::to_string(shape.inLength) + ", out " + std::to_string(shape.outLength));
    auto reverb = newProcessor(false);
    {
      // Run before Initialize. The impulse in this block must leave no trace in the engine either,
      // since the reference below starts from nothing.
      Block unprepared(*reverb, 2, shape.outputs, shape.inLength, shape.outLength);
      unprepared.in[0][0] = 1;
      reverb->ProcessAudio(unprepared.context);
      for (const auto& channel : unprepared.out) {
        for (float sample : channel) ASSERT_EQ(sample, 0.0f);
      }
    }
    ASSERT_FALSE(reverb->Initialize(48000, 512));
    reverb->GetParameters()->Get(algorithmID)->SetNormalized(0.5);
    reverb->GetParameters()->Get(mixID)->SetPlain(60);
    reverb::reverbDSP reference;
    reference.setRate(48000);
    // T60 is not set on the processor in this test, so this is its default of 500 ms.
    reference.setT60(static_cast<float>(static_cast<double>(500.0f) * 0.001));
    const float mix = static_cast<float>(static_cast<double>(60.0f) * 0.01);
    std::vector<float> left(300), right(300);
    fillImpulseAndNoise(left, right);
    // The 300 blocks go through one processor, so its state must carry over from block to block
    // just as the reference's does. With an input of 4 samples, the three behind the first must
    // not be consumed, or the two would drift apart.
    for (size_t i = 0; i < left.size(); ++i) {
      Block block(*reverb, 2, shape.outputs, shape.inLength, shape.outLength);
      block.in[0][0] = left[i];
      block.in[1][0] = right[i];
      reverb->ProcessAudio(block.context);
      const reverb::Frame want = reference.sample(reverb::Algorithm::prc, left[i], right[i], mix);
      ASSERT_EQ(block.out[0][0], want.left) << "frame " << i;
      ASSERT_EQ(block.out[1][0], want.right) << "frame " << i;
      for (size_t channel = 0; channel < shape.outputs; ++channel) {
        // In the first two channels sample 0 is the engine's, so the check starts at 1; a further
        // channel must be silent from sample 0.
        for (size_t k = channel < 2 ? 1 : 0; k < shape.outLength; ++k) {
          ASSERT_EQ(block.out[channel][k], 0.0f) << "channel " << channel << " sample " << k;
        }
      }
    }
  }
}

TEST(ReverbProcessorTest, InPlaceAndCrossedBuffersMatchSeparateBuffers) {
  std::vector<float> left(777), right(777);
  fillImpulseAndNoise(left, right);
  auto separate = newProcessor(false);
  auto inPlace = newProcessor(false);
  auto crossed = newProcessor(false);
  // Three processors, because a reverb remembers what it has played: a second run on the same one
  // would still carry the tail of the first.
  for (auto* reverb : {separate.get(), inPlace.get(), crossed.get()}) {
    ASSERT_FALSE(reverb->Initialize(44100, 1024));
  }
  Block expected(*separate, 2, 2, 777, 777);
  expected.in = {left, right};
  // Assigning new vectors may replace the channel buffers, so the context's views are set again.
  expected.context.Input = {expected.in[0], expected.in[1]};
  separate->ProcessAudio(expected.context);

  std::vector<float> sharedLeft = left, sharedRight = right;
  corvan::process::Context shared(1024, inPlace->GetParameters());
  shared.Input = {sharedLeft, sharedRight};
  // Inputs and outputs are the same memory. The results match only if no input sample is
  // overwritten before it has been read.
  shared.Output = {sharedLeft, sharedRight};
  inPlace->ProcessAudio(shared);
  EXPECT_EQ(sharedLeft, expected.out[0]);
  EXPECT_EQ(sharedRight, expected.out[1]);

  std::vector<float> swapLeft = left, swapRight = right;
  corvan::process::Context swapped(1024, crossed->GetParameters());
  swapped.Input = {swapLeft, swapRight};
  swapped.Output = {swapRight, swapLeft};  // left result into the right input's buffer
  crossed->ProcessAudio(swapped);
  // The buffers were crossed, so the left result is found in the right input's vector and the
  // right result in the left one.
  EXPECT_EQ(swapRight, expected.out[0]);
  EXPECT_EQ(swapLeft, expected.out[1]);
}

// A host block with a NaN and an infinity in it, in each way the processor reaches the engine
// (separate, in-place and crossed buffers, one-frame blocks): the output is that of the same
// block with zeros in their place, at Mix 0 as well, where only the dry signal is heard.
TEST(ReverbProcessorTest, UnusableHostSamplesAreSilenceWhateverTheBuffers) {
  constexpr size_t kLength = 600;
  std::vector<float> left(kLength), right(kLength);
  fillImpulseAndNoise(left, right);
  std::vector<float> hitLeft = left, hitRight = right;
  // The hit copies were taken before this line, so the two pairs differ only at these places.
  // Sample 100 is bad in both channels, 101 only on the left and 400 only on the right, where the
  // other channel must keep its value.
  left[100] = right[100] = left[101] = right[400] = 0;
  hitLeft[100] = hitRight[100] = std::numeric_limits<float>::quiet_NaN();
  hitLeft[101] = std::numeric_limits<float>::infinity();
  hitRight[400] = -std::numeric_limits<float>::infinity();
  enum class Buffers { separate, inPlace, crossed, oneFrame };
  // At Mix 0 a bad sample could reach the output directly through the dry path; at 30 it could
  // also enter the delay lines and spoil everything after it.
  for (double mix : {0.0, 30.0}) {
    for (Buffers buffers :
         {Buffers::separate, Buffers::inPlace, Buffers::crossed, Buffers::oneFrame}) {
      SCOPED_TRACE("mix " + std::to_string(mix) + ", buffers " +
                   std::to_string(static_cast<int>(buffers)));
      auto clean = newProcessor(false);
      auto hit = newProcessor(false);
      for (auto* reverb : {clean.get(), hit.get()}) {
        ASSERT_FALSE(reverb->Initialize(48000, 1024));
        reverb->GetParameters()->Get(mixID)->SetPlain(mix);
        reverb->GetParameters()->Get(algorithmID)->SetNormalized(0.75);
      }
      Block expected(*clean, 2, 2, kLength, kLength);
      expected.in = {left, right};
      expected.context.Input = {expected.in[0], expected.in[1]};
      clean->ProcessAudio(expected.context);

      // The outputs start as copies of the inputs so that the in-place and crossed cases can use
      // them as both. In the other two cases the leftover NaN would fail the comparison, since NaN
      // is not equal to itself.
      std::vector<float> outLeft = hitLeft, outRight = hitRight;
      corvan::process::Context context(1024, hit->GetParameters());
      switch (buffers) {
        case Buffers::separate:
          context.Input = {hitLeft, hitRight};
          context.Output = {outLeft, outRight};
          hit->ProcessAudio(context);
          break;
        case Buffers::inPlace:
          context.Input = {outLeft, outRight};
          context.Output = {outLeft, outRight};
          hit->ProcessAudio(context);
          break;
        case Buffers::crossed:
          // The left result goes into the right input's buffer and the other way round.
          context.Input = {outLeft, outRight};
          context.Output = {outRight, outLeft};
          hit->ProcessAudio(context);
          // After the crossed run outRight holds the left result. Swapping the vectors lets the
          // comparison below serve all four cases.
          std::swap(outLeft, outRight);
          break;
        case Buffers::oneFrame:
          // The expected output came from a single block of 600 frames, so this also shows that
          // cutting the same signal into single frames changes nothing.
          for (size_t i = 0; i < kLength; ++i) {
            context.Input = {std::span<float>(&hitLeft[i], 1), std::span<float>(&hitRight[i], 1)};
            context.Output = {std::span<float>(&outLeft[i], 1), std::span<float>(&outRight[i], 1)};
            hit->ProcessAudio(context);
          }
          break;
      }
      EXPECT_EQ(outLeft, expected.out[0]);
      EXPECT_EQ(outRight, expected.out[1]);
    }
  }
}

TEST(ReverbParametersTest, AlgorithmIndexRoundsHalvesToEvenWhileTheDisplayRoundsThemUp) {
  using reverb::Algorithm;
  struct Case {
    double normalized;
    Algorithm engine;
    const char* shown;
  };
  // The position in the list is the value times 4. At 0.125 it is 0.5: the engine rounds to 0 and
  // the display to 1. At 0.625 it is 2.5: the engine takes 2 and the display 3. At 0.375 and 0.875
  // the even neighbour is also the upper one, so both agree on 2 and on 4.
  const Case cases[] = {
      {0, Algorithm::network, "modified TOVRA \"NRev\""},
      {0.25, Algorithm::jc, "modified TOVRA \"JCRev\""},
      {0.5, Algorithm::prc, "modified TOVRA \"PRCRev\""},
      {0.75, Algorithm::networkJcBlend, "TOVRA \"NRev\" & \"JCRev\" blend"},
      {1, Algorithm::prcJcBlend, "TOVRA \"PRCRev\" & \"JCRev\" blend"},
      {0.125, Algorithm::network, "modified TOVRA \"JCRev\""},
      {0.375, Algorithm::prc, "modified TOVRA \"PRCRev\""},
      {0.625, Algorithm::prc, "TOVRA \"NRev\" & \"JCRev\" blend"},
      {0.875, Algorithm::prcJcBlend, "TOVRA \"PRCRev\" & \"JCRev\" blend"},
  };
  auto reverb = newProcessor(false);
  const auto* algorithm = reverb->GetParameters()->Get(algorithmID);
  for (const Case& c : cases) {
    // The engine's choice comes from algorithmAt, the text from the parameter's own formatting;
    // the two round separately, which is why both are checked.
    EXPECT_EQ(algorithmAt(c.normalized), c.engine) << c.normalized;
    EXPECT_EQ(algorithm->FormatValue(c.normalized), c.shown) << c.normalized;
  }
}

TEST(ReverbParametersTest, DeclarationsAndDisplay) {
  auto reverb = newProcessor(true);
  EXPECT_TRUE(reverb->Retained());
  const auto& registry = *reverb->GetParameters();
  const auto* t60 = registry.Get(t60ID);
  const auto* mix = registry.Get(mixID);
  ASSERT_NE(t60, nullptr);
  ASSERT_NE(mix, nullptr);
  EXPECT_EQ(t60->Name, "T60");
  EXPECT_EQ(t60->Unit, "ms");
  // The default of 500 ms in normalized form: (500 - 10) / (5000 - 10) for a range of 10 to 5000.
  EXPECT_DOUBLE_EQ(t60->DefaultValue, 490.0 / 4990.0);
  EXPECT_EQ(mix->Unit, "%");
  EXPECT_DOUBLE_EQ(mix->DefaultValue, 0.3);
  EXPECT_EQ(registry.Get(programID), nullptr);  // the bridge adds the program selector

  EXPECT_EQ(t60->FormatValue(t60->Normalize(500)), "500");
  // Four significant digits are kept and trailing zeros dropped: 33.25 stays whole, while
  // 1234.5678 becomes 1235.
  EXPECT_EQ(formatValue(33.25), "33.25");
  EXPECT_EQ(formatValue(0.5), "0.5");
  EXPECT_EQ(formatValue(1234.5678), "1235");
  EXPECT_EQ(formatValue(0.1), "0.1");  // the 32-bit value's extra digits are rounded away
}

TEST(ReverbParametersTest, FactoryProgramsFillTheBank) {
  auto reverb = newProcessor(false);
  const auto list = reverb->FactoryPrograms();
  EXPECT_EQ(list.ID, 0);
  EXPECT_EQ(list.Name, "Tovra Reverb");
  // The list names the selector's id although the registry itself has no such parameter.
  EXPECT_EQ(list.ParameterID, programID);
  ASSERT_EQ(list.Names.size(), 5u);
  EXPECT_EQ(list.Names[4], "Long");
  const auto& bank = reverb->Bank();
  // Slots hold normalized values, numbered from 0 in the order of the names. Slot 2 at 0.5 stands
  // for the PRC algorithm, and slot 4 at 0.6 is a Mix of 60 percent.
  EXPECT_DOUBLE_EQ(bank.SlotValue(0, t60ID), 490.0 / 4990.0);
  EXPECT_DOUBLE_EQ(bank.SlotValue(0, mixID), 0.3);
  EXPECT_DOUBLE_EQ(bank.SlotValue(2, algorithmID), 0.5);
  EXPECT_DOUBLE_EQ(bank.SlotValue(4, mixID), 0.6);

  // Selecting "Long" recalls its values into the parameters.
  ASSERT_FALSE(reverb->ApplyFactoryProgram(4));
  // Read back as a plain value, in milliseconds, while the algorithm below is read in normalized
  // form.
  EXPECT_DOUBLE_EQ(reverb->GetParameters()->Get(t60ID)->GetPlain(), 600);
  EXPECT_DOUBLE_EQ(reverb->GetParameters()->Get(algorithmID)->GetNormalized(), 0.5);
}

TEST(ReverbTailTest, DecayPlusTheLongestDelayOfTheRunningAlgorithm) {
  using reverb::Algorithm;
  // At 44100 Hz the JC and PRC lengths are their reference lengths; the longest is 2137.
  EXPECT_EQ(reverbTailSamples(500, Algorithm::jc, 44100), 22050 + 2137);
  EXPECT_EQ(reverbTailSamples(500, Algorithm::prc, 44100), 22050 + 2137);
  // A blend runs two algorithms at once, yet only the longest delay is added, not the sum of both.
  EXPECT_EQ(reverbTailSamples(500, Algorithm::prcJcBlend, 44100), 22050 + 2137);
  // The network's longest comb, 2399 at 25641 Hz, scales up to the prime 4127.
  EXPECT_EQ(reverbTailSamples(500, Algorithm::network, 44100), 22050 + 4127);
  // Here the two parts differ, 4127 for the network and 2137 for JC, and the larger one counts.
  EXPECT_EQ(reverbTailSamples(500, Algorithm::networkJcBlend, 44100), 22050 + 4127);
  EXPECT_EQ(reverbTailSamples(10.01, Algorithm::jc, 44100), 442 + 2137);  // 441.441 rounds up
  // Without a sample rate there is no tail at all, not even the delay length.
  EXPECT_EQ(reverbTailSamples(500, Algorithm::jc, 0), 0);
  // A value outside the table runs no reverberator: the decay alone.
  EXPECT_EQ(reverbTailSamples(500, static_cast<Algorithm>(5), 44100), 22050);

  auto reverb = newProcessor(false);
  EXPECT_EQ(reverb->GetTailSamples(), 0);  // no rate yet
  ASSERT_FALSE(reverb->Initialize(44100, 512));
  // 0.25 selects JC. T60 is still at its default of 500 ms, which is 22050 samples at 44100 Hz.
  reverb->GetParameters()->Get(algorithmID)->SetNormalized(0.25);
  EXPECT_EQ(reverb->GetTailSamples(), 22050 + 2137);
  reverb->GetParameters()->Get(t60ID)->SetPlain(5000);
  // The tail follows the current parameters without a new Initialize: 5000 ms at 44100 Hz is
  // 220500 samples.
  EXPECT_EQ(reverb->GetTailSamples(), 220500 + 2137);
}

}  // namespace
}  // namespace tovra::product
