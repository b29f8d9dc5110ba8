// The render command: a sound file through the plug-in, block by block, with its tail.
#include "tools/tovra/render_command.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "tools/tovra/arguments.h"
#include "tools/tovra/automation.h"
#include "tools/tovra/bundle.h"
#include "tools/tovra/interleaving.h"
#include "tools/tovra/parameter_values.h"
#include "tools/tovra/plugin_instance.h"
#include "tools/tovra/process_session.h"
#include "tools/tovra/settings.h"
#include "tools/tovra/signal_report.h"
#include "tools/tovra/sound_output.h"
#include "tools/tovra/wav_file.h"

namespace tovra::tool {
namespace {

constexpr long kMaximumBlock = 65536;
// The block the plug-in gets unless --block says otherwise: large enough that the per-call
// costs of the plug-in and of the tool's own steps vanish beside the sound's, small enough
// that a block's buffers stay in the processor's caches.
constexpr long kDefaultBlock = 4096;
constexpr double kMaximumTailSeconds = 600;
// A plug-in that claims an endless tail still gets a finite one.
constexpr double kDefaultTailLimitSeconds = 30;

void showProgress(size_t done, size_t total, int* shown) {
  if (total == 0) return;
  int percent = static_cast<int>(std::min<size_t>(100, done * 100 / total));
  if (percent == *shown) return;
  *shown = percent;
  constexpr int kWidth = 40;
  char bar[kWidth + 1];
  int filled = percent * kWidth / 100;
  for (int index = 0; index < kWidth; ++index) bar[index] = index < filled ? '#' : '.';
  bar[kWidth] = '\0';
  std::fprintf(stderr, "\rtovra: rendering [%s] %3d%%", bar, percent);
  std::fflush(stderr);
}

// Everything one render needs once the plug-in is processing.
struct RenderJob {
  SoundReader& input;
  PluginInstance& instance;
  AutomationPlan& automation;
  ProcessSession& session;
  SoundWriter& writer;
  SignalReport& report;
  int32_t block;
  double tailSeconds;  // negative: the tail the plug-in reports once the input is through
  bool progress;
};

// The input, then the tail of silence, block by block through the plug-in into the writer.
// Only one block of input and one of output are held at a time, however long the file.
std::string renderBlocks(RenderJob& job) {
  SoundReader& input = job.input;
  const size_t inputFrames = input.frames();
  const int32_t outputChannels = job.session.outputChannels();
  std::vector<float> interleaved(static_cast<size_t>(job.block * outputChannels));
  bool tailKnown = job.tailSeconds >= 0;
  size_t tailFrames =
      tailKnown ? static_cast<size_t>(std::llround(job.tailSeconds * input.sampleRate())) : 0;
  int shownPercent = -1;
  size_t position = 0;
  for (;;) {
    if (position >= inputFrames && !tailKnown) {
      // Asked only now, so that settings and automation up to here count.
      vst3::IAudioProcessor* processor = job.instance.processor();
      uint32_t reported = processor->vtbl->getTailSamples(processor);
      auto limit = static_cast<size_t>(kDefaultTailLimitSeconds * input.sampleRate());
      tailFrames = reported == vst3::kInfiniteTail ? limit : std::min<size_t>(reported, limit);
      tailKnown = true;
      if (std::string failure =
              job.automation.CheckEnd(inputFrames + tailFrames, input.sampleRate());
          !failure.empty()) {
        return "--automate " + failure;
      }
    }
    const size_t end = tailKnown ? inputFrames + tailFrames : inputFrames;
    if (tailKnown && position >= end) return "";
    auto frames =
        static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(job.block), end - position));
    size_t read = 0;
    const auto inputChannels = static_cast<size_t>(job.session.inputChannels());
    if (position < inputFrames) {
      // Straight into the plug-in's input buffers; a mono file feeds every input channel.
      if (std::string failure = input.ReadChannels(job.session.inputs(), inputChannels,
                                                   static_cast<size_t>(frames), &read);
          !failure.empty()) {
        return failure;
      }
    }
    for (size_t channel = 0; channel < inputChannels; ++channel) {
      float* destination = job.session.inputs()[channel];
      std::fill(destination + read, destination + frames, 0.0f);
    }
    job.automation.Fill(job.session.changes(), position, static_cast<size_t>(frames));
    if (std::string failure = job.session.Process(job.instance.processor(), frames);
        !failure.empty()) {
      return failure;
    }
    // Interleaved in a block-sized buffer that stays in the cache for the summary's look.
    Interleave(job.session.outputs(), static_cast<size_t>(outputChannels),
               static_cast<size_t>(frames), interleaved.data());
    job.report.Add(interleaved.data(), static_cast<size_t>(frames));
    if (std::string failure = job.writer.Write(interleaved.data(), static_cast<size_t>(frames));
        !failure.empty()) {
      return failure;
    }
    position += static_cast<size_t>(frames);
    if (job.progress) showProgress(position, inputFrames + tailFrames, &shownPercent);
  }
}

// The command's words, read: the two paths, the block size, the class and the tail.
struct RenderOptions {
  Arguments arguments;
  std::string inputPath;
  std::string outputPath;
  long block = kDefaultBlock;
  long classIndex = 0;
  double tailSeconds = -1;  // negative: ask the plug-in once the input is through
};

std::string ReadOptions(const std::vector<std::string>& words, RenderOptions* options) {
  Arguments& arguments = options->arguments;
  if (std::string failure = arguments.Parse(
          words, {"bundle", "class", "set", "program", "automate", "block", "tail"});
      !failure.empty()) {
    return failure;
  }
  if (arguments.positional().size() != 2) return "expected IN.wav and OUT.wav";
  options->inputPath = arguments.positional()[0];
  options->outputPath = arguments.positional()[1];
  if (std::string failure =
          ParseInteger("block", arguments.last("block", std::to_string(kDefaultBlock)), 1,
                       kMaximumBlock, &options->block);
      !failure.empty()) {
    return failure;
  }
  if (std::string failure =
          ParseInteger("class", arguments.last("class", "0"), 0, 1024, &options->classIndex);
      !failure.empty()) {
    return failure;
  }
  if (arguments.has("tail")) {
    if (std::string failure = ParseSeconds("tail", arguments.last("tail", ""), kMaximumTailSeconds,
                                           &options->tailSeconds);
        !failure.empty()) {
      return failure;
    }
  }
  return {};
}

// The configured instance, its automation, and processing started at the input's rate; the
// total length when the tail is given. A failure's reason, or empty.
struct RenderInstance {
  Bundle bundle;
  PluginInstance instance;
  std::vector<ParameterDescription> parameters;
  AutomationPlan automation;
  int32_t inputChannels = 0;
  int32_t outputChannels = 0;
  std::optional<uint64_t> totalFrames;
};

std::string Prepare(const RenderOptions& options, const SoundReader& input,
                    RenderInstance* render) {
  const Arguments& arguments = options.arguments;
  const auto sampleRate = static_cast<double>(input.sampleRate());
  PluginInstance& instance = render->instance;
  if (std::string failure =
          OpenConfiguredInstance(arguments.last("bundle", TOVRA_DEFAULT_BUNDLE), options.classIndex,
                                 arguments, render->bundle, instance, render->parameters);
      !failure.empty()) {
    return failure;
  }
  for (const std::string& text : arguments.all("automate")) {
    if (std::string failure =
            render->automation.Add(instance, render->parameters, text, sampleRate);
        !failure.empty()) {
      return "--automate " + failure;
    }
  }
  if (std::string failure = instance.StartProcessing(
          vst3::kOffline, input.sampleRate(), static_cast<int32_t>(options.block),
          &render->inputChannels, &render->outputChannels);
      !failure.empty()) {
    return failure;
  }
  if (input.channels() != 1 && input.channels() > render->inputChannels) {
    return options.inputPath + ": " + std::to_string(input.channels()) +
           " channels, the plug-in takes " + std::to_string(render->inputChannels);
  }
  if (options.tailSeconds >= 0) {
    size_t total =
        input.frames() + static_cast<size_t>(std::llround(options.tailSeconds * sampleRate));
    if (std::string failure = render->automation.CheckEnd(total, sampleRate); !failure.empty()) {
      return "--automate " + failure;
    }
    render->totalFrames = total;
  }
  return {};
}

}  // namespace

int RunRender(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors) {
  const auto fail = CommandFailure(errors, "render");
  RenderOptions options;
  if (std::string failure = ReadOptions(words, &options); !failure.empty()) return fail(failure);
  const std::string& inputPath = options.inputPath;
  const std::string& outputPath = options.outputPath;
  const long block = options.block;
  SoundReader input;
  if (std::string failure = input.Open(inputPath); !failure.empty()) return fail(failure);
  const auto sampleRate = static_cast<double>(input.sampleRate());
  RenderInstance render;
  if (std::string failure = Prepare(options, input, &render); !failure.empty()) {
    return fail(failure);
  }
  PluginInstance& instance = render.instance;
  AutomationPlan& automation = render.automation;
  const int32_t inputChannels = render.inputChannels;
  const int32_t outputChannels = render.outputChannels;
  const double tailSeconds = options.tailSeconds;
  const std::optional<uint64_t>& totalFrames = render.totalFrames;

  std::unique_ptr<SoundWriter> writer;
  if (std::string failure = OpenSoundOutput(outputPath, inputPath, input.sampleRate(),
                                            outputChannels, totalFrames, &writer);
      !failure.empty()) {
    return fail(failure);
  }
  ProcessSession session(
      inputChannels, outputChannels, static_cast<int32_t>(block), sampleRate,
      std::max<size_t>(1, automation.parameterCount()),
      std::max<size_t>(1, automation.maxPointsPerBlock(static_cast<size_t>(block))));
  SignalReport report(outputChannels, input.frames());
  const bool progress = isatty(STDERR_FILENO) == 1;

  RenderJob job{
      input,       instance, automation, session, *writer, report, static_cast<int32_t>(block),
      tailSeconds, progress};
  std::string failure = renderBlocks(job);
  if (progress) std::fputs("\r\033[K", stderr);
  if (!failure.empty()) return fail(failure);
  instance.StopProcessing();
  if (failure = writer->Commit(); !failure.empty()) return fail(failure);
  // Standard output carries the sound itself then; the summary goes beside the progress.
  std::fprintf(IsStandardOutput(outputPath) ? errors : out, "%s\n",
               report.Line(outputPath, input.sampleRate(), input.nonFiniteSamples()).c_str());
  return 0;
}

}  // namespace tovra::tool
