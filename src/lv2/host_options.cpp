// Reading the host's block-length options from its instantiation features.
#include "lv2/host_options.h"

#include <algorithm>
#include <cstring>

#include "lv2/atom/atom.h"
#include "lv2/buf-size/buf-size.h"
#include "lv2/options/options.h"
#include "lv2/plugin_instance.h"
#include "lv2/urid/urid.h"

namespace corvan::lv2 {

// Turns the host's feature array into one block length. A first pass finds the URID map and the
// options array, in whichever order the host lists them, and only then can the option keys be
// mapped and compared. The first well-formed positive maximum ends the search: an offer of 100000
// returns 65536, while 0 is passed over and ends at 4096.
int32_t MaxBlockLength(const LV2_Feature* const* features) noexcept {
  const LV2_URID_Map* map = nullptr;
  const LV2_Options_Option* options = nullptr;
  for (const LV2_Feature* const* feature = features; feature != nullptr && *feature != nullptr;
       ++feature) {
    if ((*feature)->URI == nullptr) continue;
    if (std::strcmp((*feature)->URI, LV2_URID__map) == 0) {
      map = static_cast<const LV2_URID_Map*>((*feature)->data);
    } else if (std::strcmp((*feature)->URI, LV2_OPTIONS__options) == 0) {
      options = static_cast<const LV2_Options_Option*>((*feature)->data);
    }
  }
  if (map == nullptr || map->map == nullptr || options == nullptr) return kDefaultMaxBlockLength;
  const LV2_URID maxBlockLength = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
  const LV2_URID atomInt = map->map(map->handle, LV2_ATOM__Int);
  // The array ends with an option whose key and value are both zero.
  for (const LV2_Options_Option* option = options; option->key != 0 || option->value != nullptr;
       ++option) {
    // A map returns 0 for a URI it cannot map, so without the second test an unmapped name would
    // match an option whose key is 0.
    if (option->key != maxBlockLength || maxBlockLength == 0) continue;
    if (option->type != atomInt || option->size != sizeof(int32_t) || option->value == nullptr) {
      continue;
    }
    int32_t length = 0;
    std::memcpy(&length, option->value, sizeof(length));
    if (length > 0) return std::min(length, kLargestMaxBlockLength);
  }
  return kDefaultMaxBlockLength;
}

}  // namespace corvan::lv2
