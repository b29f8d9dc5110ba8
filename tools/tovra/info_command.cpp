// The info command: the factory's vendor record and classes, printed.
#include "tools/tovra/info_command.h"

#include <cstring>
#include <string>

#include "tools/tovra/bundle.h"
#include "tools/tovra/plugin_instance.h"

namespace tovra::tool {
namespace {

// Loads a bundle and prints its factory's vendor record, then for each class the class record
// followed by what a live instance reports: parameters, state size and program lists. RunInfo
// walks the class indexes and hands each to printInstance, which makes a temporary instance and
// returns an empty string on success or the failure's text. Lines are printed as the walk goes, so
// a failure partway leaves the earlier ones in the output; the run then stops with one line on the
// error stream and status 1.
std::string flagNames(int32_t flags) {
  static const struct {
    int32_t bit;
    const char* name;
  } kNames[] = {
      {vst3::ParameterInfo::kCanAutomate, "CanAutomate"},
      {vst3::ParameterInfo::kIsReadOnly, "IsReadOnly"},
      {vst3::ParameterInfo::kIsWrapAround, "IsWrapAround"},
      {vst3::ParameterInfo::kIsList, "IsList"},
      {vst3::ParameterInfo::kIsHidden, "IsHidden"},
      {vst3::ParameterInfo::kIsProgramChange, "IsProgramChange"},
      {vst3::ParameterInfo::kIsBypass, "IsBypass"},
  };
  std::string text;
  // Bits are cleared from here as they are named, so what is left has no entry in the table and is
  // appended as one decimal number. CanAutomate together with an unnamed bit of value 1024 gives
  // "CanAutomate|1024".
  int32_t rest = flags;
  for (const auto& entry : kNames) {
    if ((flags & entry.bit) == 0) continue;
    text += (text.empty() ? "" : "|") + std::string(entry.name);
    rest &= ~entry.bit;
  }
  if (rest != 0) text += (text.empty() ? "" : "|") + std::to_string(rest);
  return text.empty() ? "none" : text;
}

// Parameters and programs as an instance of the class reports them.
std::string printInstance(vst3::IPluginFactory* factory, int32_t index, std::FILE* out) {
  PluginInstance instance;
  if (std::string failure = instance.Create(factory, index); !failure.empty()) return failure;
  // Parameters and program lists are both read before the first line is printed, so a failure in
  // either leaves no half-printed instance section.
  std::vector<ParameterDescription> parameters;
  if (std::string failure = instance.ReadParameters(&parameters); !failure.empty()) return failure;
  std::vector<ProgramList> lists;
  if (std::string failure = instance.ReadProgramLists(&lists); !failure.empty()) return failure;
  std::fprintf(out, "      parameters:  %zu\n", parameters.size());
  for (const ParameterDescription& parameter : parameters) {
    // id 0 "T60" [ms], with the short title only where it differs.
    std::string units = parameter.units.empty() ? "" : " [" + parameter.units + "]";
    std::string shortTitle =
        parameter.shortTitle == parameter.title ? "" : " (short \"" + parameter.shortTitle + "\")";
    std::fprintf(out, "        id %u \"%s\"%s%s\n", parameter.id, parameter.title.c_str(),
                 units.c_str(), shortTitle.c_str());
    std::string steps = parameter.stepCount == 0   ? "continuous"
                        : parameter.stepCount == 1 ? "1 step"
                                                   : std::to_string(parameter.stepCount) + " steps";
    // The default as the plug-in shows it, with the unit after a number.
    std::string shown = instance.ValueText(parameter.id, parameter.defaultNormalized);
    // An empty text stays empty here; otherwise the default would be shown as a unit without a
    // value.
    if (!parameter.units.empty() && !shown.empty()) shown += " " + parameter.units;
    std::fprintf(out, "          range %g .. %g, default %g (%s), %s, flags %s\n",
                 parameter.plainMinimum, parameter.plainMaximum, parameter.plainDefault,
                 shown.c_str(), steps.c_str(), flagNames(parameter.flags).c_str());
    // The stepCount test also guards the division below: a list parameter with stepCount 0 is
    // shown as continuous and gets no entries.
    if ((parameter.flags & vst3::ParameterInfo::kIsList) != 0 && parameter.stepCount > 0) {
      // stepCount counts the intervals between values, so the loop includes its upper bound. With
      // stepCount 3 it prints four entries, at normalized 0, 1/3, 2/3 and 1.
      for (int32_t step = 0; step <= parameter.stepCount; ++step) {
        double normalized = static_cast<double>(step) / parameter.stepCount;
        std::fprintf(out, "            %d: %s\n", step,
                     instance.ValueText(parameter.id, normalized).c_str());
      }
    }
  }
  // The state a host would store in its project; a refusal is shown, not fatal, since
  // listing must work for plug-ins that save nothing.
  MemoryStream state;
  // The stream is new and empty for this call, so the size printed below comes from this one
  // getState.
  vst3::tresult saved =
      instance.component()->vtbl->getState(instance.component(), state.interface());
  if (saved == vst3::kResultOk) {
    std::fprintf(out, "      state:       %zu bytes\n", state.bytes().size());
  } else {
    std::fprintf(out, "      state:       getState: %s\n", ResultName(saved).c_str());
  }
  std::fprintf(out, "      program lists: %zu\n", lists.size());
  for (const ProgramList& list : lists) {
    std::fprintf(out, "        list %d \"%s\", %zu programs\n", list.id, list.name.c_str(),
                 list.programs.size());
    for (size_t program = 0; program < list.programs.size(); ++program) {
      std::fprintf(out, "            %zu: %s\n", program, list.programs[program].c_str());
    }
  }
  return "";
}

}  // namespace

int RunInfo(const std::string& bundlePath, std::FILE* out, std::FILE* errors) {
  namespace vst3 = corvan::vst3;
  // The factory pointer belongs to this bundle, so the bundle must stay in scope until the last
  // class is printed. printInstance destroys its instance before it returns, so no instance
  // outlives the bundle.
  Bundle bundle;
  if (std::string failure = bundle.Load(bundlePath); !failure.empty()) {
    std::fprintf(errors, "tovra: %s\n", failure.c_str());
    return 1;
  }
  vst3::IPluginFactory* factory = bundle.factory();
  // Value-initialized, so a field the plug-in leaves unset prints as empty text or 0. Bounded gets
  // each array's size along with it, since a fixed-size text field filled to its last byte has no
  // terminator.
  vst3::PFactoryInfo factoryInfo{};
  if (factory->vtbl->getFactoryInfo(factory, &factoryInfo) != vst3::kResultOk) {
    std::fprintf(errors, "tovra: %s: getFactoryInfo failed\n", bundlePath.c_str());
    return 1;
  }
  std::fprintf(out, "Bundle:  %s\n", bundlePath.c_str());
  std::fprintf(out, "Vendor:  %s\n",
               Bounded(factoryInfo.vendor, sizeof(factoryInfo.vendor)).c_str());
  std::fprintf(out, "URL:     %s\n", Bounded(factoryInfo.url, sizeof(factoryInfo.url)).c_str());
  std::fprintf(out, "E-mail:  %s\n", Bounded(factoryInfo.email, sizeof(factoryInfo.email)).c_str());
  std::fprintf(out, "Flags:   %d\n", factoryInfo.flags);
  int32_t count = factory->vtbl->countClasses(factory);
  std::fprintf(out, "Classes: %d\n", count);
  // A count of zero is no error: the loop is skipped and the status is 0.
  for (int32_t index = 0; index < count; ++index) {
    vst3::PClassInfo info{};
    if (factory->vtbl->getClassInfo(factory, index, &info) != vst3::kResultOk) {
      std::fprintf(errors, "tovra: %s: getClassInfo(%d) failed\n", bundlePath.c_str(), index);
      return 1;
    }
    std::fprintf(out, "  [%d] %s\n", index, Bounded(info.name, sizeof(info.name)).c_str());
    std::fprintf(out, "      category:    %s\n",
                 Bounded(info.category, sizeof(info.category)).c_str());
    std::fprintf(out, "      class id:    %s\n", HexID(info.cid).c_str());
    std::fprintf(out, "      cardinality: %d\n", info.cardinality);
    // The class record is already printed at this point, so a class whose instance fails can still
    // be identified in the output. The first failure ends the listing, and later classes are not
    // tried.
    if (std::string failure = printInstance(factory, index, out); !failure.empty()) {
      std::fprintf(errors, "tovra: %s: %s: %s\n", bundlePath.c_str(),
                   Bounded(info.name, sizeof(info.name)).c_str(), failure.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace tovra::tool
