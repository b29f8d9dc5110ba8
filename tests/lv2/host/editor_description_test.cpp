// The editor as a host finds it in the bundle's description: one X11 UI per class, under the
// plug-in's URI with "#ui", in the UI binary beside the plug-in, asking for a parent window and
// idle calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lv2/host/lilv_host.h"
#include "lv2/host/reference_render.h"
#include "lv2/ui/ui.h"

namespace corvan::lv2::testing {
namespace {

TEST(EditorDescription, EachClassHasItsX11EditorInTheUIBinary) {
  ScratchDirectory scratch("lv2_editor_description");
  LilvHost host(scratch.Path());
  LilvNode* x11 = lilv_new_uri(host.World(), LV2_UI__X11UI);
  LilvNode* required = lilv_new_uri(host.World(), LV2_CORE__requiredFeature);
  for (const char* uri : kPluginURIs) {
    const LilvPlugin* plugin = host.Plugin(uri);
    ASSERT_NE(plugin, nullptr) << uri;
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    ASSERT_EQ(lilv_uis_size(uis), 1u) << uri;
    const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
    EXPECT_EQ(std::string(lilv_node_as_uri(lilv_ui_get_uri(ui))), std::string(uri) + "#ui");
    EXPECT_TRUE(lilv_ui_is_a(ui, x11)) << uri;
    char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
    EXPECT_EQ(std::filesystem::path(binary).filename(), "TovraReverb_ui.so") << uri;
    EXPECT_TRUE(std::filesystem::exists(binary)) << binary;
    lilv_free(binary);

    LilvNodes* features =
        lilv_world_find_nodes(host.World(), lilv_ui_get_uri(ui), required, nullptr);
    std::vector<std::string> found;
    LILV_FOREACH(nodes, i, features)
    found.emplace_back(lilv_node_as_uri(lilv_nodes_get(features, i)));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{LV2_UI__idleInterface, LV2_UI__parent})) << uri;
    lilv_nodes_free(features);
    lilv_uis_free(uis);
  }
  lilv_node_free(required);
  lilv_node_free(x11);
}

}  // namespace
}  // namespace corvan::lv2::testing
