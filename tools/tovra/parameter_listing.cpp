/*
 * Creates one plug-in instance through the factory and prints its parameters and program lists as
 * indented text. PrintParametersAndPrograms drives the run: it gets the component, asks it for its
 * edit controller, initializes it, prints two lines per parameter and then hands the component to
 * printPrograms, which asks for the unit interface itself. Names, units and value texts from the
 * plug-in pass through FromUTF16 before printing. Each reference is released by the function that
 * obtained it.
 */
#include "tovra/parameter_listing.h"

#include <string>

#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/unit_info.h"

namespace tovra::tool {
namespace vst3 = corvan::vst3;
namespace {

const char* iid(const vst3::Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }

// Joins the names of the set bits in table order, for example "automatable, list". Bits the table
// lacks are dropped, so a value holding only such bits reads "none", just as 0 does.
std::string flagNames(int32_t flags) {
  const std::pair<int32_t, const char*> names[] = {
      {vst3::ParameterInfo::kCanAutomate, "automatable"},
      {vst3::ParameterInfo::kIsReadOnly, "read-only"},
      {vst3::ParameterInfo::kIsWrapAround, "wrap-around"},
      {vst3::ParameterInfo::kIsList, "list"},
      {vst3::ParameterInfo::kIsHidden, "hidden"},
      {vst3::ParameterInfo::kIsProgramChange, "program-change"},
      {vst3::ParameterInfo::kIsBypass, "bypass"},
  };
  std::string text;
  for (const auto& [bit, name] : names) {
    if ((flags & bit) == 0) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text.empty() ? "none" : text;
}

std::string valueText(vst3::IEditController* controller, vst3::ParamID id, double normalized) {
  vst3::TChar text[128] = {};
  if (controller->vtbl->getParamStringByValue(controller, id, normalized, text) !=
      vst3::kResultOk) {
    // A placeholder keeps the parameter's line complete when the plug-in cannot format the value.
    return "?";
  }
  return FromUTF16(text, 128);
}

// The unit interface is optional: a component without it gets a "none" line instead of an error.
void printPrograms(vst3::IComponent* component, std::FILE* out) {
  void* object = nullptr;
  if (component->vtbl->base.unknown.queryInterface(component, iid(vst3::kIUnitInfoIid), &object) !=
          vst3::kResultOk ||
      object == nullptr) {
    std::fprintf(out, "      programs:    none\n");
    return;
  }
  auto* units = static_cast<vst3::IUnitInfo*>(object);
  int32_t lists = units->vtbl->getProgramListCount(units);
  for (int32_t list = 0; list < lists; ++list) {
    vst3::ProgramListInfo info{};
    if (units->vtbl->getProgramListInfo(units, list, &info) != vst3::kResultOk) continue;
    std::fprintf(out, "      program list %d \"%s\" (%d programs)\n", info.id,
                 FromUTF16(info.name, 128).c_str(), info.programCount);
    for (int32_t program = 0; program < info.programCount; ++program) {
      vst3::TChar name[128] = {};
      // The printed number is the plug-in's own index, so an unreadable name leaves a gap, such as
      // [0] followed by [2], instead of renumbering the rest.
      if (units->vtbl->getProgramName(units, info.id, program, name) != vst3::kResultOk) continue;
      std::fprintf(out, "        [%d] %s\n", program, FromUTF16(name, 128).c_str());
    }
  }
  // Balances the reference that queryInterface handed out; the early return above holds none.
  units->vtbl->unknown.release(units);
}

}  // namespace

// Stops at the first zero or at `capacity`, whichever comes first, so a buffer without a
// terminator is not read past its end.
std::string FromUTF16(const char16_t* text, size_t capacity) {
  std::string out;
  for (size_t at = 0; at < capacity && text[at] != 0; ++at) {
    char32_t unit = text[at];
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < capacity && text[at + 1] >= 0xDC00 &&
        text[at + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra step past the low half keeps it from being read again as a lone surrogate.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00);
      ++at;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // Half a pair has no UTF-8 form, so the replacement character takes its place.
      unit = 0xFFFD;
    }
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit < 0x10000) {
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (unit >> 18));
      out += static_cast<char>(0x80 | ((unit >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

std::string PrintParametersAndPrograms(vst3::IPluginFactory* factory, const char* cid,
                                       std::FILE* out) {
  void* object = nullptr;
  if (factory->vtbl->createInstance(factory, cid, iid(vst3::kIComponentIid), &object) !=
          vst3::kResultOk ||
      object == nullptr) {
    return "createInstance failed";
  }
  auto* component = static_cast<vst3::IComponent*>(object);
  void* controllerObject = nullptr;
  if (component->vtbl->base.unknown.queryInterface(component, iid(vst3::kIEditControllerIid),
                                                   &controllerObject) != vst3::kResultOk) {
    // The component is the only reference held here and must be given back before leaving.
    component->vtbl->base.unknown.release(component);
    return "the component has no edit controller";
  }
  auto* controller = static_cast<vst3::IEditController*>(controllerObject);
  component->vtbl->base.initialize(component, nullptr);

  int32_t count = controller->vtbl->getParameterCount(controller);
  std::fprintf(out, "      parameters:  %d\n", count);
  for (int32_t index = 0; index < count; ++index) {
    vst3::ParameterInfo info{};
    // An unreadable parameter is skipped, so fewer entries than the count printed above can
    // follow.
    if (controller->vtbl->getParameterInfo(controller, index, &info) != vst3::kResultOk) continue;
    // ParameterInfo holds only a normalized default, so the plain range comes from converting both
    // ends, 0 and 1.
    double minimum = controller->vtbl->normalizedParamToPlain(controller, info.id, 0.0);
    double maximum = controller->vtbl->normalizedParamToPlain(controller, info.id, 1.0);
    double fallback =
        controller->vtbl->normalizedParamToPlain(controller, info.id, info.defaultNormalizedValue);
    std::string units = FromUTF16(info.units, 128);
    std::string steps =
        info.stepCount == 0 ? "continuous" : std::to_string(info.stepCount) + " steps";
    std::fprintf(out, "        id %u \"%s\"%s%s%s\n", info.id, FromUTF16(info.title, 128).c_str(),
                 units.empty() ? "" : " [", units.c_str(), units.empty() ? "" : "]");
    std::fprintf(out, "          range %g .. %g, default %g (%s), %s, flags: %s\n", minimum,
                 maximum, fallback,
                 valueText(controller, info.id, info.defaultNormalizedValue).c_str(), steps.c_str(),
                 flagNames(info.flags).c_str());
  }
  printPrograms(component, out);

  // Terminate needs a live component, so it comes before the references are dropped.
  component->vtbl->base.terminate(component);
  controller->vtbl->base.unknown.release(controller);
  component->vtbl->base.unknown.release(component);
  return "";
}

}  // namespace tovra::tool
