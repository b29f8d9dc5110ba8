// The generated Turtle read back by lilv, the format's own host library: what a host learns
// about the fixture's plug-in, ports, enumeration and presets.
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "framework/plugin/registration.h"
#include "lv2/turtle.h"
#include "lv2/unit/fixture_plugin.h"

namespace corvan::lv2 {
namespace {

// Writes a bundle description for the fixture plug-in into a temporary directory, then queries it
// through lilv and compares what comes back with the fixture's own definitions. The fixture builds
// a fresh bundle and world for each test and leaves the plug-in in `found`, which the tests and
// the helpers `port` and `valueOf` read. Nodes that lilv creates for the caller are freed here,
// while plug-ins, ports and items taken from collections are borrowed and must not be freed.
constexpr const char* kURI = "https://example.dev/lv2/dev.example.fixture";

class DescriptionTest : public ::testing::Test {
 protected:
  // The order matters: the product is registered before the description is written, and the files
  // exist before the world loads them. If an assertion fails here, the test body is skipped but
  // TearDown still runs.
  void SetUp() override {
    plugin::Product product{"Fixture",
                            {"Example", "https://example.dev/", ""},
                            {std::make_shared<testing::fixturePlugin>()}};
    ASSERT_FALSE(product.Register());
    root = std::filesystem::temp_directory_path() /
           ("lv2_description_test_" + std::to_string(::getpid()));
    const std::filesystem::path directory = root / "Fixture.lv2";
    std::filesystem::create_directories(directory);
    ASSERT_FALSE(WriteBundleDescription(directory.string(), "Fixture.so", "2.3.4"));
    // Loaded as a host loads its path, with the format's own schemas beside the bundle (the
    // plug-in classes come from those).
    world = lilv_world_new();
    // The search path names the directory that holds Fixture.lv2, not the bundle itself, since
    // lilv looks for bundles inside each entry. It has to be set before lilv_world_load_all, which
    // reads it.
    LilvNode* path = lilv_new_string(world, (root.string() + ":/usr/lib/lv2").c_str());
    lilv_world_set_option(world, LILV_OPTION_LV2_PATH, path);
    lilv_node_free(path);
    lilv_world_load_all(world);
    LilvNode* uri = lilv_new_uri(world, kURI);
    // The result belongs to the world, so it stays valid after the lookup URI is freed and until
    // TearDown frees the world.
    found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    lilv_node_free(uri);
    ASSERT_NE(found, nullptr);
  }
  void TearDown() override {
    // The world is still null when SetUp stopped before creating it.
    if (world != nullptr) lilv_world_free(world);
    std::filesystem::remove_all(root);
  }
  // Returns null when the plug-in has no port with this symbol, which the tests also use to prove
  // that a port is absent.
  const LilvPort* port(const char* symbol) {
    LilvNode* name = lilv_new_string(world, symbol);
    const LilvPort* result = lilv_plugin_get_port_by_symbol(found, name);
    lilv_node_free(name);
    return result;
  }
  // One value of `predicate` (a full URI) about `subject`, as text; empty when there is none.
  std::string valueOf(const LilvNode* subject, const char* predicate) {
    LilvNode* property = lilv_new_uri(world, predicate);
    // The null object is the wildcard of the query. The returned node is the caller's, so its text
    // is copied into a string before the node is freed.
    LilvNode* value = lilv_world_get(world, subject, property, nullptr);
    std::string text = value != nullptr ? lilv_node_as_string(value) : "";
    lilv_node_free(value);
    lilv_node_free(property);
    return text;
  }

  std::filesystem::path root;
  LilvWorld* world = nullptr;
  const LilvPlugin* found = nullptr;
};

TEST_F(DescriptionTest, PluginRecordAsAHostReadsIt) {
  LilvNode* name = lilv_plugin_get_name(found);
  EXPECT_STREQ(lilv_node_as_string(name), "Fixture");
  lilv_node_free(name);
  EXPECT_STREQ(lilv_node_as_uri(lilv_plugin_class_get_uri(lilv_plugin_get_class(found))),
               LV2_CORE__ReverbPlugin);
  // The library URI is absolute and contains the temporary directory, whose name changes with the
  // process id, so only its ending is compared.
  EXPECT_TRUE(
      lilv_node_as_uri(lilv_plugin_get_library_uri(found)) != nullptr &&
      std::string(lilv_node_as_uri(lilv_plugin_get_library_uri(found))).ends_with("/Fixture.so"));
  LilvNode* author = lilv_plugin_get_author_name(found);
  ASSERT_NE(author, nullptr);
  EXPECT_STREQ(lilv_node_as_string(author), "Example");
  lilv_node_free(author);
  const LilvNode* self = lilv_plugin_get_uri(found);
  // The version 2.3.4 passed in SetUp supplies both numbers: 3 becomes the minor version and 4 the
  // micro version.
  EXPECT_EQ(valueOf(self, LV2_CORE__minorVersion), "3");
  EXPECT_EQ(valueOf(self, LV2_CORE__microVersion), "4");
  EXPECT_EQ(valueOf(self, "http://usefulinc.com/ns/doap#license"),
            "http://opensource.org/licenses/mit");
  LilvNodes* required = lilv_plugin_get_required_features(found);
  EXPECT_EQ(lilv_nodes_size(required), 0u);
  lilv_nodes_free(required);
  // Two audio inputs, two audio outputs and the controls for gain and mode make six.
  EXPECT_EQ(lilv_plugin_get_num_ports(found), 6u);
}

TEST_F(DescriptionTest, ControlPortsInPlainUnitsAndTheEnumeration) {
  struct Case {
    const char* symbol;
    uint32_t index;
    float minimum, maximum, defaultValue;
  };
  // The audio ports take indices 0 to 3, so the controls start at 4. The symbol mode_2 comes from
  // the parameter name "Mode 2". The limits are small whole numbers that a float holds exactly, so
  // they can be compared without a tolerance.
  for (const Case& c : std::initializer_list<Case>{{"gain", 4, 0, 4, 1}, {"mode_2", 5, 0, 2, 1}}) {
    const LilvPort* control = port(c.symbol);
    ASSERT_NE(control, nullptr) << c.symbol;
    EXPECT_EQ(lilv_port_get_index(found, control), c.index);
    LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
    lilv_port_get_range(found, control, &defaultValue, &minimum, &maximum);
    ASSERT_TRUE(defaultValue && minimum && maximum) << c.symbol;
    EXPECT_EQ(lilv_node_as_float(minimum), c.minimum) << c.symbol;
    EXPECT_EQ(lilv_node_as_float(maximum), c.maximum) << c.symbol;
    EXPECT_EQ(lilv_node_as_float(defaultValue), c.defaultValue) << c.symbol;
    lilv_node_free(defaultValue);
    lilv_node_free(minimum);
    lilv_node_free(maximum);
  }
  // The fixture does have parameters with these names, one read-only and one a program selector,
  // so a null here shows they were left out of the ports.
  EXPECT_EQ(port("meter"), nullptr);
  EXPECT_EQ(port("program"), nullptr);

  const LilvPort* mode = port("mode_2");
  LilvScalePoints* points = lilv_port_get_scale_points(found, mode);
  // Keying the labels by value makes the comparison independent of the order in which lilv returns
  // the points. The quotes in the first label check that escaping survives the round trip.
  std::map<float, std::string> labels;
  LILV_FOREACH(scale_points, it, points) {
    const LilvScalePoint* point = lilv_scale_points_get(points, it);
    labels[lilv_node_as_float(lilv_scale_point_get_value(point))] =
        lilv_node_as_string(lilv_scale_point_get_label(point));
  }
  lilv_scale_points_free(points);
  EXPECT_EQ(labels, (std::map<float, std::string>{{0, "Soft \"A\""}, {1, "Hard"}, {2, "Off"}}));
  for (const char* property : {LV2_CORE__integer, LV2_CORE__enumeration}) {
    LilvNode* node = lilv_new_uri(world, property);
    EXPECT_TRUE(lilv_port_has_property(found, mode, node)) << property;
    lilv_node_free(node);
  }
}

TEST_F(DescriptionTest, PresetsCarryEachProgramsValues) {
  LilvNode* presetClass = lilv_new_uri(world, "http://lv2plug.in/ns/ext/presets#Preset");
  LilvNodes* presets = lilv_plugin_get_related(found, presetClass);
  lilv_node_free(presetClass);
  std::map<std::string, std::map<std::string, float>> seen;
  LILV_FOREACH(nodes, it, presets) {
    const LilvNode* preset = lilv_nodes_get(presets, it);
    // A preset's statements may sit in a file the manifest only refers to, so the resource is
    // loaded before its label and ports are queried.
    lilv_world_load_resource(world, preset);
    const std::string uri = lilv_node_as_uri(preset);
    const std::string label = valueOf(preset, "http://www.w3.org/2000/01/rdf-schema#label");
    // URI and label form one key, such as ".../preset/1 Quiet", so a wrong label shows up in the
    // final comparison as well as a wrong URI.
    std::map<std::string, float>& values = seen[uri + " " + label];
    // The values as the presets vocabulary states them, port by port.
    LilvNode* portProperty = lilv_new_uri(world, LV2_CORE__port);
    LilvNode* symbolProperty = lilv_new_uri(world, LV2_CORE__symbol);
    LilvNode* valueProperty = lilv_new_uri(world, "http://lv2plug.in/ns/ext/presets#value");
    LilvNodes* ports = lilv_world_find_nodes(world, preset, portProperty, nullptr);
    LILV_FOREACH(nodes, p, ports) {
      const LilvNode* entry = lilv_nodes_get(ports, p);
      LilvNode* symbol = lilv_world_get(world, entry, symbolProperty, nullptr);
      LilvNode* value = lilv_world_get(world, entry, valueProperty, nullptr);
      // An entry lacking its symbol or value is not recorded, so it appears as a missing value in
      // the comparison below instead of a null being read.
      if (symbol != nullptr && value != nullptr) {
        values[lilv_node_as_string(symbol)] = lilv_node_as_float(value);
      }
      lilv_node_free(symbol);
      lilv_node_free(value);
    }
    lilv_nodes_free(ports);
    lilv_node_free(portProperty);
    lilv_node_free(symbolProperty);
    lilv_node_free(valueProperty);
  }
  lilv_nodes_free(presets);
  // These are the values ApplyFactoryProgram sets for indices 0 and 1, while the preset URIs count
  // from 1. Comparing whole maps also catches an extra preset or an extra port value.
  const std::map<std::string, std::map<std::string, float>> expected = {
      {std::string(kURI) + "/preset/1 Quiet", {{"gain", 0.5f}, {"mode_2", 0}}},
      {std::string(kURI) + "/preset/2 Loud", {{"gain", 3}, {"mode_2", 2}}},
  };
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace corvan::lv2
