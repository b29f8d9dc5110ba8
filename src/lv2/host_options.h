// What the host's instantiation features say about block lengths.
#pragma once

#include <cstdint>

#include "lv2/core/lv2.h"

namespace corvan::lv2 {

// The host's bufsz:maxBlockLength from options:options (an atom:Int above 0, looked up through
// urid:map), capped at kLargestMaxBlockLength; kDefaultMaxBlockLength when either feature or
// the option is missing or malformed.
int32_t MaxBlockLength(const LV2_Feature* const* features) noexcept;

}  // namespace corvan::lv2
