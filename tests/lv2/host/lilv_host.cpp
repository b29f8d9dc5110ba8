// The lilv host: its world, its features and the instances it runs.
#include "lv2/host/lilv_host.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "lv2/atom/atom.h"
#include "lv2/buf-size/buf-size.h"

namespace corvan::lv2::testing {

// Plays the host's part through lilv. LilvHost loads a world that can see the bundle and supplies
// the features; HostedInstance instantiates a plug-in with them and owns the control values its
// ports point at. A preset is restored by writing into those same values, so the next run sees
// them without a reconnection. Process connects the audio ports and runs the signal block by
// block. Instances use the host's world, feature list and options, so the host must outlive them.
LilvHost::LilvHost(const std::string& scratch) {
  // Mapped for the rest of the process, as many hosts keep plug-ins: lilv unloads the binary
  // with its last instance, and the buffers its static C++ runtime keeps would then count as
  // leaks for the leak checker.
  static void* const kept =
      dlopen(TOVRA_LV2_BUNDLE_PATH "/TovraReverb.so", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  EXPECT_NE(kept, nullptr) << dlerror();
  const std::string path = scratch + "/lv2";
  std::filesystem::create_directories(path);
  // Throws if the link already exists, so each LilvHost needs a scratch directory of its own.
  std::filesystem::create_directory_symlink(TOVRA_LV2_BUNDLE_PATH, path + "/TovraReverb.lv2");
  searchPath_ = path + ":/usr/lib/lv2";
  world_ = lilv_world_new();
  LilvNode* node = lilv_new_string(world_, searchPath_.c_str());
  // The path must be set before lilv_world_load_all, which is the call that searches it.
  lilv_world_set_option(world_, LILV_OPTION_LV2_PATH, node);
  lilv_node_free(node);
  lilv_world_load_all(world_);
}

LilvHost::~LilvHost() { lilv_world_free(world_); }

// The plug-in returned belongs to the world and must not be freed; it is null when no bundle on
// the path has this URI.
const LilvPlugin* LilvHost::Plugin(const std::string& uri) {
  LilvNode* node = lilv_new_uri(world_, uri.c_str());
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node);
  lilv_node_free(node);
  return plugin;
}

// A URI's number is its position in uris_ plus one, since LV2 reserves 0 for "no URID": the first
// URI gets 1, the second 2. Entries must never be removed or reordered, or numbers already handed
// out would change their meaning.
LV2_URID LilvHost::mapURI(LV2_URID_Map_Handle handle, const char* uri) {
  auto& host = *static_cast<LilvHost*>(handle);
  auto found = std::find(host.uris_.begin(), host.uris_.end(), uri);
  if (found != host.uris_.end()) return static_cast<LV2_URID>(found - host.uris_.begin() + 1);
  host.uris_.emplace_back(uri);
  return static_cast<LV2_URID>(host.uris_.size());
}

const LV2_Feature* const* LilvHost::Features(int32_t maxBlockLength) {
  // The option below points at this member, not at the argument, so the value is still there after
  // the call returns. Each call overwrites it, together with the shared option and feature arrays.
  maxBlockLength_ = maxBlockLength;
  options_[0] = LV2_Options_Option{LV2_OPTIONS_INSTANCE,
                                   0,
                                   mapURI(this, LV2_BUF_SIZE__maxBlockLength),
                                   sizeof(int32_t),
                                   mapURI(this, LV2_ATOM__Int),
                                   &maxBlockLength_};
  // An entry with key 0 and a null value ends the option list.
  options_[1] = LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
  features_[0] = &mapFeature_;
  // A length of 0 offers no options: the list is then the map feature and a null, which ends it
  // early. With 600 it is map, options, null.
  features_[1] = maxBlockLength > 0 ? &optionsFeature_ : nullptr;
  features_[2] = nullptr;
  return features_;
}

HostedInstance::HostedInstance(LilvHost& host, const std::string& uri, double rate,
                               int32_t maxBlockLength)
    : host_(host), plugin_(host.Plugin(uri)) {
  if (plugin_ == nullptr) {
    ADD_FAILURE() << "no plug-in " << uri;
    return;
  }
  instance_ = lilv_plugin_instantiate(plugin_, rate, host.Features(maxBlockLength));
  // No failure is recorded here, because a refused rate is a result some tests expect; callers
  // check Valid().
  if (instance_ == nullptr) return;
  for (const char* symbol : {"t60", "mix", "algorithm"}) {
    LilvNode* name = lilv_new_string(host_.World(), symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, name);
    lilv_node_free(name);
    if (port == nullptr) {
      ADD_FAILURE() << "no port " << symbol;
      continue;
    }
    LilvNode* defaultValue = nullptr;
    lilv_port_get_range(plugin_, port, &defaultValue, nullptr, nullptr);
    controls_[symbol] = defaultValue != nullptr ? lilv_node_as_float(defaultValue) : 0.0f;
    lilv_node_free(defaultValue);
    // The port keeps this address for the instance's life, so entries in controls_ must not move
    // when the next symbol is added. Audio ports stay unconnected until ConnectAudio or Process.
    lilv_instance_connect_port(instance_, lilv_port_get_index(plugin_, port), &controls_[symbol]);
  }
}

HostedInstance::~HostedInstance() {
  if (instance_ != nullptr) lilv_instance_free(instance_);
}

uint32_t HostedInstance::Index(const std::string& symbol) const {
  LilvNode* name = lilv_new_string(host_.World(), symbol.c_str());
  const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, name);
  lilv_node_free(name);
  EXPECT_NE(port, nullptr) << symbol;
  return port != nullptr ? lilv_port_get_index(plugin_, port) : UINT32_MAX;
}

void HostedInstance::ConnectAudio(const std::string& symbol, float* data) {
  lilv_instance_connect_port(instance_, Index(symbol), data);
}

// Called by lilv for each port value in a preset. The type is ignored and only the size checked,
// so a value that is not four bytes fails the test just as an unknown symbol does.
void HostedInstance::setPortValue(const char* symbol, void* self, const void* value, uint32_t size,
                                  uint32_t) {
  auto& instance = *static_cast<HostedInstance*>(self);
  auto found = instance.controls_.find(symbol);
  if (found == instance.controls_.end() || size != sizeof(float)) {
    ADD_FAILURE() << "preset sets unknown port " << symbol;
    return;
  }
  std::memcpy(&found->second, value, sizeof(float));
}

void HostedInstance::ApplyPreset(const LilvNode* preset) {
  // The preset's own data has to be in the world before a state can be built from it.
  lilv_world_load_resource(host_.World(), preset);
  LilvState* state = lilv_state_new_from_world(host_.World(), host_.Map(), preset);
  // On failure this leaves ApplyPreset only; the calling test carries on with the failure
  // recorded.
  ASSERT_NE(state, nullptr) << lilv_node_as_uri(preset);
  lilv_state_restore(state, instance_, setPortValue, this, 0, nullptr);
  lilv_state_free(state);
}

// Takes the block lengths in turn, starting over at the end of the list, and cuts the last one to
// the frames left: 2000 frames at {512} run as 512, 512, 512 and 464. A length of 0 makes a run of
// no frames, so the list needs at least one length above 0 for the loop to end.
StereoSignal HostedInstance::Process(const StereoSignal& input,
                                     const std::vector<uint32_t>& blocks) {
  StereoSignal output{std::vector<float>(input.Frames()), std::vector<float>(input.Frames())};
  // Ports take a pointer to writable data, so the plug-in gets a copy and the caller's signal
  // stays as it was. The copy dies on return, so a caller that runs the instance itself must
  // connect the inputs again first.
  StereoSignal source = input;
  const uint32_t inLeft = Index("in_left"), inRight = Index("in_right");
  const uint32_t outLeft = Index("out_left"), outRight = Index("out_right");
  size_t position = 0;
  for (size_t run = 0; position < input.Frames(); ++run) {
    const auto length = static_cast<uint32_t>(
        std::min<size_t>(blocks[run % blocks.size()], input.Frames() - position));
    lilv_instance_connect_port(instance_, inLeft, source.left.data() + position);
    lilv_instance_connect_port(instance_, inRight, source.right.data() + position);
    lilv_instance_connect_port(instance_, outLeft, output.left.data() + position);
    lilv_instance_connect_port(instance_, outRight, output.right.data() + position);
    lilv_instance_run(instance_, length);
    position += length;
  }
  return output;
}

}  // namespace corvan::lv2::testing
