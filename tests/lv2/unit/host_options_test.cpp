// The block length taken from the host's options: only a well-formed bufsz:maxBlockLength
// counts, anything else gives the fixed length.
#include "lv2/host_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lv2/atom/atom.h"
#include "lv2/buf-size/buf-size.h"
#include "lv2/options/options.h"
#include "lv2/plugin_instance.h"
#include "lv2/urid/urid.h"

namespace corvan::lv2 {
namespace {

// A URID map numbering URIs from 1 in the order it first sees them.
struct uridTable {
  std::vector<std::string> uris;
  // A URI seen before must get its earlier number back, because options are matched by comparing
  // numbers. The position plus one is returned since 0 is not a valid URID: the first URI gets 1,
  // the second 2.
  static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri) {
    auto& table = *static_cast<uridTable*>(handle);
    for (size_t i = 0; i < table.uris.size(); ++i) {
      if (table.uris[i] == uri) return static_cast<LV2_URID>(i + 1);
    }
    table.uris.emplace_back(uri);
    return static_cast<LV2_URID>(table.uris.size());
  }
};

TEST(HostOptions, MaxBlockLengthOnlyFromAWellFormedOption) {
  uridTable table;
  LV2_URID_Map map{&table, uridTable::Map};
  // The keys come from the same table that the map feature hands out, so the numbers in the
  // options agree with those looked up through that feature.
  const LV2_URID maxBlock = uridTable::Map(&table, LV2_BUF_SIZE__maxBlockLength);
  const LV2_URID atomInt = uridTable::Map(&table, LV2_ATOM__Int);
  const LV2_URID atomFloat = uridTable::Map(&table, LV2_ATOM__Float);
  const LV2_URID other = uridTable::Map(&table, LV2_BUF_SIZE__minBlockLength);

  struct Case {
    const char* what;
    LV2_URID key;
    LV2_URID type;
    int32_t value;
    bool withMap;
    int32_t expected;
  };
  // Each row changes one thing about the first, well-formed one. An excessive length, here 1 << 24
  // or 16777216 frames, is expected to be capped, whereas zero and negative lengths give the
  // default.
  for (const Case& c : std::initializer_list<Case>{
           {"offered", maxBlock, atomInt, 256, true, 256},
           {"one frame", maxBlock, atomInt, 1, true, 1},
           {"capped", maxBlock, atomInt, 1 << 24, true, kLargestMaxBlockLength},
           {"zero", maxBlock, atomInt, 0, true, kDefaultMaxBlockLength},
           {"negative", maxBlock, atomInt, -5, true, kDefaultMaxBlockLength},
           {"not an Int", maxBlock, atomFloat, 256, true, kDefaultMaxBlockLength},
           {"another option", other, atomInt, 256, true, kDefaultMaxBlockLength},
           {"no URID map", maxBlock, atomInt, 256, false, kDefaultMaxBlockLength},
       }) {
    // The value is passed by pointer into the current row, which outlives the call. The entry with
    // key 0 and a null value ends the list.
    const LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, c.key, sizeof(int32_t), c.type, &c.value},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature mapFeature{LV2_URID__map, &map};
    const LV2_Feature optionsFeature{LV2_OPTIONS__options,
                                     const_cast<LV2_Options_Option*>(options)};
    // The options come before the map, so the result must not depend on the map being met first.
    const LV2_Feature* withMap[] = {&optionsFeature, &mapFeature, nullptr};
    const LV2_Feature* withoutMap[] = {&optionsFeature, nullptr};
    EXPECT_EQ(MaxBlockLength(c.withMap ? withMap : withoutMap), c.expected) << c.what;
  }
  const LV2_Feature* none[] = {nullptr};
  EXPECT_EQ(MaxBlockLength(none), kDefaultMaxBlockLength);
  EXPECT_EQ(MaxBlockLength(nullptr), kDefaultMaxBlockLength);
}

}  // namespace
}  // namespace corvan::lv2
