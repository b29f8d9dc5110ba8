// What the host hands a UI at instantiation, read from its feature list once: the parent window,
// the host's resize, touch and URID map, and the content scale among its options.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>

#include "errors/error.h"

namespace corvan::lv2::ui {

extern const Error ErrNoParent;  // "the host gave no parent window (ui:parent)"

struct hostFeatures {
  uintptr_t parent = 0;  // the X window our window goes into
  const LV2UI_Resize* resize = nullptr;
  const LV2UI_Touch* touch = nullptr;
  const LV2_URID_Map* map = nullptr;
  float scale = 0;  // the host's ui:scaleFactor; 0 when it gave none
};

// The features of a null-terminated list (null for none). ErrNoParent without a parent; a
// scale factor is read only when the host also maps URIDs and gives it as a positive float.
Result<hostFeatures> readFeatures(const LV2_Feature* const* features);

}  // namespace corvan::lv2::ui
