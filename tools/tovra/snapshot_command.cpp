// The snapshot command: the editor's frame, presented off-screen, written as a PNG.
#include "tools/tovra/snapshot_command.h"

#include "tools/tovra/arguments.h"
#include "tools/tovra/bundle.h"
#include "tools/tovra/editor_host.h"
#include "tools/tovra/parameter_values.h"
#include "tools/tovra/plugin_instance.h"
#include "tools/tovra/png_file.h"
#include "tools/tovra/settings.h"

namespace tovra::tool {
namespace {

// The content scales an editor may be asked for; the editor itself may accept fewer.
constexpr double kMaximumScale = 16;

}  // namespace

int RunSnapshot(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors) {
  const auto fail = CommandFailure(errors, "snapshot");
  Arguments arguments;
  if (std::string failure = arguments.Parse(words, {"scale", "class", "set", "program"});
      !failure.empty()) {
    return fail(failure);
  }
  const std::vector<std::string>& operands = arguments.positional();
  if (operands.empty() || operands.size() > 2) return fail("expected OUT.png [BUNDLE]");
  const std::string outputPath = operands[0];
  const std::string bundlePath = operands.size() > 1 ? operands[1] : TOVRA_DEFAULT_BUNDLE;
  double scale = 1;
  if (arguments.has("scale")) {
    const std::string text = arguments.last("scale", "");
    if (!ParseNumber(text, &scale) || !(scale > 0) || scale > kMaximumScale) {
      return fail("--scale " + text + ": expected a number above 0 and at most 16");
    }
  }
  long classIndex = 0;
  if (std::string failure =
          ParseInteger("class", arguments.last("class", "0"), 0, 1024, &classIndex);
      !failure.empty()) {
    return fail(failure);
  }

  Bundle bundle;
  PluginInstance instance;
  std::vector<ParameterDescription> parameters;
  if (std::string failure =
          OpenConfiguredInstance(bundlePath, classIndex, arguments, bundle, instance, parameters);
      !failure.empty()) {
    return fail(failure);
  }

  EditorHost host;
  if (std::string failure = host.Open(instance.controller(), scale); !failure.empty()) {
    return fail(failure);
  }
  // One round of the run loop, as the first tick after opening: what changed since the
  // editor's first paint is painted again.
  host.Tick();
  Picture picture = host.frame();
  if (std::string failure = host.Close(); !failure.empty()) return fail(failure);
  if (picture.width == 0) return fail("the editor presented no frame");
  if (std::string failure = WritePng(outputPath, picture); !failure.empty()) {
    return fail(failure);
  }
  std::fprintf(out, "%s: %d x %d pixels of \"%s\"\n", outputPath.c_str(), picture.width,
               picture.height, instance.className().c_str());
  return 0;
}

}  // namespace tovra::tool
