// The host's features as a UI reads them: the parent it must have, and the content scale only
// when the host states it as a positive float in its options.
#include "lv2/ui/host_features.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>

#include <string>
#include <vector>

namespace corvan::lv2::ui {
namespace {

std::vector<std::string> uris;

LV2_URID mapURI(LV2_URID_Map_Handle, const char* uri) {
  for (size_t i = 0; i < uris.size(); ++i) {
    if (uris[i] == uri) return static_cast<LV2_URID>(i + 1);
  }
  uris.emplace_back(uri);
  return static_cast<LV2_URID>(uris.size());
}

TEST(HostFeaturesTest, ReadsParentAndScale) {
  LV2_URID_Map map{nullptr, &mapURI};
  // Mapped before the cases run, so when the reader asks for the same URIs it gets these same
  // numbers and can match the option's key and type.
  const LV2_URID scaleKey = mapURI(nullptr, LV2_UI__scaleFactor);
  const LV2_URID floatType = mapURI(nullptr, LV2_ATOM__Float);
  const LV2_URID intType = mapURI(nullptr, LV2_ATOM__Int);
  // In "an integer" the size and bytes are those of a valid float 2 and only the type differs, so
  // the type alone must rule it out. An unusable scale is no error: it reads as 0.
  const struct {
    const char* name;
    bool parent;
    bool withMap;
    float scale;
    LV2_URID type;
    bool expectedError;
    float expectedScale;
  } cases[] = {
      {"parent and scale 2", true, true, 2, floatType, false, 2},
      {"scale 1.5", true, true, 1.5f, floatType, false, 1.5f},
      {"no URID map", true, false, 2, floatType, false, 0},
      {"an integer", true, true, 2, intType, false, 0},
      {"zero", true, true, 0, floatType, false, 0},
      {"negative", true, true, -2, floatType, false, 0},
      {"no parent", false, true, 2, floatType, true, 0},
  };
  for (const auto& c : cases) {
    // The option points at this variable, so it has to stay alive until the features have been
    // read.
    const float value = c.scale;
    const LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, scaleKey, sizeof(float), c.type, &value},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    // The parent travels as a number inside the data pointer itself, and the same number must come
    // back.
    const LV2_Feature parent{LV2_UI__parent, reinterpret_cast<void*>(uintptr_t{0x400001})};
    const LV2_Feature mapFeature{LV2_URID__map, &map};
    const LV2_Feature optionsFeature{LV2_OPTIONS__options,
                                     const_cast<LV2_Options_Option*>(options)};
    // The options stand before the map in the array, although reading them needs the map, so the
    // result must not depend on the order of the features.
    std::vector<const LV2_Feature*> features{&optionsFeature};
    if (c.withMap) features.push_back(&mapFeature);
    if (c.parent) features.push_back(&parent);
    features.push_back(nullptr);
    auto [found, err] = readFeatures(features.data());
    if (c.expectedError) {
      EXPECT_TRUE(Is(err, ErrNoParent)) << c.name;
      // Without a parent the rest of the result is not examined.
      continue;
    }
    ASSERT_FALSE(err) << c.name << ": " << err.Text();
    EXPECT_EQ(found.parent, 0x400001u) << c.name;
    // A missing map is allowed: it comes back as null, and the scale then stays 0 because the
    // option's key cannot be recognised.
    EXPECT_EQ(found.map, c.withMap ? &map : nullptr) << c.name;
    EXPECT_EQ(found.scale, c.expectedScale) << c.name;
  }
  // A null feature array is reported like one without a parent.
  EXPECT_TRUE(Is(readFeatures(nullptr).err, ErrNoParent));
}

}  // namespace
}  // namespace corvan::lv2::ui
