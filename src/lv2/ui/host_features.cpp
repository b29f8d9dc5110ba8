// Reading the UI's host features: parent window, resize, touch, URID map and scale.
#include "lv2/ui/host_features.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>

#include <cmath>
#include <cstring>

namespace corvan::lv2::ui {

const Error ErrNoParent = Error::New("the host gave no parent window (ui:parent)");

namespace {

bool named(const LV2_Feature* feature, const char* uri) {
  return feature->URI != nullptr && std::strcmp(feature->URI, uri) == 0;
}

// Returns the first usable ui:scaleFactor option, or 0. The host assigns URIDs at run time, so the
// key and the float type are mapped before comparing; without a map no option can be recognized.
float scaleOption(const LV2_Options_Option* options, const LV2_URID_Map* map) {
  if (options == nullptr || map == nullptr || map->map == nullptr) return 0;
  const LV2_URID scaleKey = map->map(map->handle, LV2_UI__scaleFactor);
  const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
  for (const LV2_Options_Option* option = options; option->key != 0; ++option) {
    // An entry that fails a check is skipped without ending the search, so a later valid one still
    // counts. The array ends at key 0.
    if (option->key != scaleKey || option->context != LV2_OPTIONS_INSTANCE) continue;
    if (option->type != floatType || option->size != sizeof(float) || option->value == nullptr) {
      continue;
    }
    float scale = 0;
    std::memcpy(&scale, option->value, sizeof scale);
    // NaN, infinity, zero and negative values are passed over; 1.5 is returned unchanged.
    if (std::isfinite(scale) && scale > 0) return scale;
  }
  return 0;
}

}  // namespace

Result<hostFeatures> readFeatures(const LV2_Feature* const* features) {
  hostFeatures found;
  const LV2_Options_Option* options = nullptr;
  // A null list skips the loop and ends in ErrNoParent. When a feature is repeated, the last one
  // wins.
  for (const LV2_Feature* const* at = features; at != nullptr && *at != nullptr; ++at) {
    const LV2_Feature* feature = *at;
    if (named(feature, LV2_UI__parent)) {
      found.parent = reinterpret_cast<uintptr_t>(feature->data);
    } else if (named(feature, LV2_UI__resize)) {
      found.resize = static_cast<const LV2UI_Resize*>(feature->data);
    } else if (named(feature, LV2_UI__touch)) {
      found.touch = static_cast<const LV2UI_Touch*>(feature->data);
    } else if (named(feature, LV2_URID__map)) {
      found.map = static_cast<const LV2_URID_Map*>(feature->data);
    } else if (named(feature, LV2_OPTIONS__options)) {
      options = static_cast<const LV2_Options_Option*>(feature->data);
    }
  }
  if (found.parent == 0) return {{}, ErrNoParent};
  // Done after the loop because the options may stand before the URID map in the list, and they
  // cannot be read without it.
  found.scale = scaleOption(options, found.map);
  return {found, {}};
}

}  // namespace corvan::lv2::ui
