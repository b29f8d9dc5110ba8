// `tovra render` against the fixture module, whose output is input × Gain + Offset step ×
// 0.001 with every change taken at its sample: what comes out shows what the tool sent.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>

#include "tool/tool_runner.h"

namespace tovra::tool::testing {
namespace {

// Feeds known signals through the fixture and predicts each output sample, so most comparisons are
// exact and not within a tolerance. ramp() makes the input, render() builds the command line for
// the fixture bundle, and RunTool() executes it; the tests then read the output file back. At the
// fixture's defaults the output equals the input, which is what the channel, format and tail tests
// rely on. The automation and settings tests use an input of constant 1.0 instead, so that the
// output is the gain plus the offset itself.
Sound ramp(int sampleRate, int channels, size_t frames) {
  Sound sound{sampleRate, channels, 0, {}};
  for (size_t frame = 0; frame < frames; ++frame) {
    for (int channel = 0; channel < channels; ++channel) {
      // A sawtooth with a period of 97 frames, a prime, so it doesn't line up with the block sizes
      // and a shifted or repeated block shows. Each further channel lies 0.25 higher, which
      // reveals swapped channels. Even the third one peaks at 96/97 - 0.5 + 0.5, about 0.99, and
      // stays below full scale.
      sound.samples.push_back(static_cast<float>(frame % 97) / 97.0f - 0.5f +
                              0.25f * static_cast<float>(channel));
    }
  }
  return sound;
}

// Only builds the words; nothing runs until they are passed to RunTool().
std::vector<std::string> render(const std::string& in, const std::string& out,
                                const std::vector<std::string>& options) {
  return RenderWords(in, out, TOVRA_FIXTURE_BUNDLE, options);
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSound(scratch.path("mono.wav"), ramp(8000, 1, 1000));
    WriteSound(scratch.path("stereo.wav"), ramp(8000, 2, 1000));
  }
  Scratch scratch;
};

TEST_F(RenderTest, FailuresAreOneLineWithStatusOneAndLeaveTheOutputAlone) {
  WriteSound(scratch.path("low.wav"), ramp(4000, 2, 100));
  WriteSound(scratch.path("three.wav"), ramp(8000, 3, 100));
  struct Case {
    std::vector<std::string> options;
    std::string in;
    std::string message;
  };
  // The messages are fragments, some cut off where a list of values or a system text follows. The
  // point at 0.2 s is too late because 1000 frames at 8000 Hz without a tail end at 0.125 s. The
  // last three rows have no bad option: the fault lies in the input file, which is missing, has
  // too low a rate or has too many channels.
  const Case cases[] = {
      {{"--bogus", "1"}, "mono.wav", "unknown option --bogus"},
      {{"--block", "0"}, "mono.wav", "--block 0: expected a whole number from 1 to 65536"},
      {{"--tail", "-1"}, "mono.wav", "--tail -1: expected seconds"},
      {{"--class", "3"}, "mono.wav", "class 3 does not exist (the bundle has 1)"},
      {{"--set", "Volume=1"}, "mono.wav", "--set Volume=1: unknown parameter Volume"},
      {{"--set", "Gain"}, "mono.wav", "--set Gain: expected NAME=VALUE"},
      {{"--set", "Gain=150"}, "mono.wav", "Gain=150: out of range (0 to 100 %)"},
      {{"--set", "Gain=loud"}, "mono.wav", "Gain=loud: not a number"},
      {{"--set", "Gain=12 dB"}, "mono.wav", "Gain=12 dB: unknown unit dB (the parameter is in %)"},
      {{"--set", "Offset=Three"}, "mono.wav", "Offset=Three: unknown value (one of "},
      {{"--set", "Offset=plain"}, "mono.wav", "Offset=plain: ambiguous"},
      {{"--program", "Medium"}, "mono.wav", "--program Medium: no such program (one of "},
      {{"--automate", "Gain=0.5"}, "mono.wav", "Gain: point 0.5: expected T:V"},
      {{"--automate", "Gain=-1:50"}, "mono.wav", "the time must be seconds"},
      {{"--tail", "0", "--automate", "Gain=0.2:50"},
       "mono.wav",
       "Gain: the point at 0.2 s is past the end of the output (0.125 s)"},
      {{}, "missing.wav", "missing.wav: "},
      {{}, "low.wav", "setupProcessing(4000 Hz, 4096 samples): refused"},
      {{}, "three.wav", "three.wav: 3 channels, the plug-in takes 2"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    const std::string out = scratch.path("out.wav");
    // Written anew for each row, so damage done by one failure can't be mistaken for that of the
    // next.
    std::FILE* existing = std::fopen(out.c_str(), "w");
    std::fputs("earlier file", existing);
    std::fclose(existing);
    ToolResult result = RunTool(render(scratch.path(test.in), out, test.options));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind("tovra: render: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(test.message), std::string::npos) << result.err;
    EXPECT_EQ(ReadText(out), "earlier file");
    // Sorted, because a directory is listed in no particular order. The full list also shows that
    // a failed render leaves no temporary file.
    std::vector<std::string> files = scratch.files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"low.wav", "mono.wav", "out.wav", "stereo.wav",
                                               "three.wav"}));
  }
}

TEST_F(RenderTest, MonoInputIsBothChannelsOfAStereoInput) {
  ToolResult mono =
      RunTool(render(scratch.path("mono.wav"), scratch.path("a.wav"), {"--tail", "0"}));
  ASSERT_EQ(mono.status, 0) << mono.err;
  Sound input = ReadSound(scratch.path("mono.wav"));
  Sound output = ReadSound(scratch.path("a.wav"));
  EXPECT_EQ(output.channels, 2);
  EXPECT_EQ(output.sampleRate, 8000);
  EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  // Fatal, since the loop below indexes the output by the input's frame count.
  ASSERT_EQ(output.frames(), input.frames());
  for (size_t frame = 0; frame < input.frames(); ++frame) {
    ASSERT_EQ(output.samples[2 * frame], input.samples[frame]) << frame;
    ASSERT_EQ(output.samples[2 * frame + 1], input.samples[frame]) << frame;
  }
  // 1000 frames at 8000 Hz are 0.125 s, shown with two decimals as 0.12.
  EXPECT_NE(mono.out.find("a.wav: 0.12 s, peak "), std::string::npos) << mono.out;
}

// Whatever the file's sample format and however its frames fall into the tool's read-ahead
// pieces and the blocks, the plug-in receives exactly the floats libsndfile reads from it.
TEST_F(RenderTest, EverySampleFormatArrivesAsLibsndfileReadsIt) {
  struct Case {
    int format;
    int channels;
    const char* block;
  };
  const Case cases[] = {
      {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, "1000"},  {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, "37"},
      {SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2, "512"}, {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, "777"},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, "4096"}, {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, "64"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << test.format << " × " << test.channels);
    // Longer than one read-ahead piece; full scale both ways, where a wrong scale shows.
    Sound sound = ramp(8000, test.channels, 40011);
    // The lowest and the highest value of a 16-bit sample, -32768 and 32767, divided by 32768. In
    // a stereo file they are the two channels of the first frame, in a mono file the first two
    // frames.
    sound.samples[0] = -1.0f;
    sound.samples[1] = 32767.0f / 32768.0f;
    sound.format = test.format;
    WriteSound(scratch.path("in.sound"), sound);
    ToolResult result = RunTool(render(scratch.path("in.sound"), scratch.path("out.wav"),
                                       {"--tail", "0", "--block", test.block}));
    ASSERT_EQ(result.status, 0) << result.err;
    // Read back from the file and not taken from the generated sound, because storing as 16 or 24
    // bits rounds the values. The plug-in can only receive what was stored.
    Sound input = ReadSound(scratch.path("in.sound"));
    Sound output = ReadSound(scratch.path("out.wav"));
    ASSERT_EQ(output.frames(), input.frames());
    for (size_t frame = 0; frame < input.frames(); ++frame) {
      for (size_t channel = 0; channel < 2; ++channel) {
        // A mono file has only channel 0, so both outputs are compared with it; in a stereo file
        // each channel is compared with its own.
        const size_t source = std::min(channel, static_cast<size_t>(test.channels - 1));
        ASSERT_EQ(output.samples[2 * frame + channel],
                  input.samples[frame * static_cast<size_t>(test.channels) + source])
            << frame << ", channel " << channel;
      }
    }
  }
}

TEST_F(RenderTest, TailOfSilenceIsAppended) {
  struct Case {
    std::vector<std::string> options;
    size_t tailFrames;
  };
  // Without --tail the tool takes the 100 samples the fixture reports.
  const Case cases[] = {{{"--tail", "0.05"}, 400}, {{}, 100}, {{"--tail", "0"}, 0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.tailFrames);
    ToolResult result =
        RunTool(render(scratch.path("stereo.wav"), scratch.path("t.wav"), test.options));
    ASSERT_EQ(result.status, 0) << result.err;
    Sound input = ReadSound(scratch.path("stereo.wav"));
    Sound output = ReadSound(scratch.path("t.wav"));
    // Frame counts come first and are fatal: the comparisons below run over the length of the
    // input and would read past the end of a shorter output.
    ASSERT_EQ(output.frames(), input.frames() + test.tailFrames);
    EXPECT_TRUE(std::equal(input.samples.begin(), input.samples.end(), output.samples.begin()));
    // The offset counts samples, not frames: 1000 stereo frames put the start of the tail at 2000.
    // With a tail of 0 the range is empty and the check passes.
    EXPECT_TRUE(std::all_of(output.samples.begin() + static_cast<long>(input.samples.size()),
                            output.samples.end(), [](float x) { return x == 0.0f; }));
  }
}

TEST_F(RenderTest, AutomationRampsBetweenItsPointsWhateverTheBlockSize) {
  Sound ones{8000, 1, 0, std::vector<float>(1000, 1.0f)};
  WriteSound(scratch.path("ones.wav"), ones);
  // Gain: 100 % at sample 0 down to 50 % at 0.01 s = sample 80, held to 0.0501 s = sample 401
  // (rounded to the nearest sample), then a jump to 25 % there (two points at one time).
  // Between 0 and 80 the fixture shows the points sent every 32 samples on the line.
  auto gainAt = [](size_t frame) {
    // 0.0501 s * 8000 is 400.8, which rounds to 401. Frame 400 still has the held 50 %.
    if (frame >= 401) return 0.25f;
    if (frame >= 80) return 0.5f;
    const size_t sent = frame / 32 * 32;  // the last point at or before the frame
    // Worked out in double and narrowed once at the end, since the comparison with the output is
    // exact.
    return static_cast<float>(1.0 - 0.5 * static_cast<double>(sent) / 80.0);
  };
  // From a block for every frame to one block for the whole input. 7 doesn't divide 32, so there
  // the points fall at changing places inside the blocks; points counted from the start of each
  // block would give other values.
  for (const char* block : {"1", "7", "64", "512", "4096"}) {
    SCOPED_TRACE(block);
    ToolResult result = RunTool(
        render(scratch.path("ones.wav"), scratch.path("auto.wav"),
               {"--tail", "0", "--block", block, "--automate",
                "Gain=0:100,0.01:50,0.0501:50,0.0501:25", "--automate", "Offset=0.05:Two"}));
    ASSERT_EQ(result.status, 0) << result.err;
    Sound output = ReadSound(scratch.path("auto.wav"));
    ASSERT_EQ(output.frames(), 1000u);
    for (size_t frame = 0; frame < 1000; ++frame) {
      // 0.05 s is sample 400, one before the gain jumps. Frame 400 is therefore 0.5 + 0.002 and
      // frame 401 is 0.25 + 0.002, which shows that each change lands on its own sample even when
      // the two are neighbours.
      float offset = frame < 400 ? 0.0f : static_cast<float>(2 * 0.001);
      ASSERT_EQ(output.samples[2 * frame], 1.0f * gainAt(frame) + offset) << frame;
    }
  }
}

TEST_F(RenderTest, ProgramComesFirstAndSettingsAdjustIt) {
  Sound ones{8000, 1, 0, std::vector<float>(64, 1.0f)};
  WriteSound(scratch.path("ones.wav"), ones);
  struct Case {
    std::vector<std::string> options;
    float expected;
  };
  // The first three rows reach the same program by name, by index and through its parameter. The
  // fourth gives the setting before the program and still expects 25 %, so the order on the
  // command line doesn't matter. The long Offset name contains quotes and is the third step, hence
  // 0.003. In the last row 0.04 k% is 40 %, with the surrounding spaces ignored.
  const Case cases[] = {
      {{"--program", "Quiet"}, 0.5f},
      {{"--program", "1"}, 0.5f},
      {{"--set", "Program=quiet"}, 0.5f},
      {{"--set", "Gain=25", "--program", "Quiet"}, 0.25f},
      {{"--set", "Gain=30%", "--set", "Offset=\"One\" & \"Two\" mix"}, 0.3f + 0.003f},
      {{"--set", "Offset=one"}, 1.0f + 0.001f},
      // As typed into the editor: a decimal comma, the unit after a space, "k".
      {{"--set", "Gain=30,5"}, 0.305f},
      {{"--set", "Gain=30 %"}, 0.3f},
      {{"--set", "Gain= 0.04 k% "}, 0.4f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.expected);
    // The lambda is called on the spot to extend a copy, as the row itself is const. A tail of 0
    // keeps the output at the 64 input frames that the check below expects.
    ToolResult result = RunTool(render(scratch.path("ones.wav"), scratch.path("p.wav"), [&] {
      std::vector<std::string> options = test.options;
      options.insert(options.end(), {"--tail", "0"});
      return options;
    }()));
    ASSERT_EQ(result.status, 0) << result.err;
    Sound output = ReadSound(scratch.path("p.wav"));
    ASSERT_EQ(output.frames(), 64u);
    EXPECT_EQ(output.samples[0], test.expected);
    // Sample 127 is the right channel of the last of 64 frames. Together with sample 0 it shows
    // that the value applies from the first frame, without a fade from the default, and still
    // holds at the end.
    EXPECT_EQ(output.samples[127], test.expected);
  }
}

}  // namespace
}  // namespace tovra::tool::testing
