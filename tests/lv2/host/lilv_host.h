// A minimal LV2 host on lilv, the format's own host library: it finds the built bundle on its
// own LV2 path, offers urid:map and options:options with bufsz:maxBlockLength, instantiates a
// plug-in by URI, connects ports by symbol and applies presets through lilv's state API.
#pragma once

#include <lilv/lilv.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lv2/core/lv2.h"
#include "lv2/host/reference_render.h"
#include "lv2/options/options.h"
#include "lv2/urid/urid.h"

namespace corvan::lv2::testing {

inline constexpr const char* kNormalURI = "https://tovra.audio/lv2/audio.tovra.tovrareverb";
inline constexpr const char* kRetainedURI =
    "https://tovra.audio/lv2/audio.tovra.tovrareverb.retained";
inline constexpr const char* kPluginURIs[] = {kNormalURI, kRetainedURI};

class LilvHost {
 public:
  // The built bundle on a path of its own (a link in `scratch`), beside the format's schemas.
  explicit LilvHost(const std::string& scratch);
  ~LilvHost();
  LilvHost(const LilvHost&) = delete;
  LilvHost& operator=(const LilvHost&) = delete;

  LilvWorld* World() { return world_; }
  const LilvPlugin* Plugin(const std::string& uri);
  // The path the host searched, for tools run with LV2_PATH.
  const std::string& SearchPath() const { return searchPath_; }
  // Instantiation features: urid:map always, the options when `maxBlockLength` > 0.
  const LV2_Feature* const* Features(int32_t maxBlockLength);
  LV2_URID_Map* Map() { return &map_; }

 private:
  static LV2_URID mapURI(LV2_URID_Map_Handle handle, const char* uri);

  LilvWorld* world_ = nullptr;
  std::string searchPath_;
  std::vector<std::string> uris_;
  LV2_URID_Map map_{this, mapURI};
  int32_t maxBlockLength_ = 0;
  LV2_Options_Option options_[2]{};
  LV2_Feature mapFeature_{LV2_URID__map, &map_};
  LV2_Feature optionsFeature_{LV2_OPTIONS__options, options_};
  const LV2_Feature* features_[3]{};
};

// One instance with a buffer per control port, addressed by symbol.
class HostedInstance {
 public:
  HostedInstance(LilvHost& host, const std::string& uri, double rate, int32_t maxBlockLength);
  ~HostedInstance();
  HostedInstance(const HostedInstance&) = delete;
  HostedInstance& operator=(const HostedInstance&) = delete;

  bool Valid() const { return instance_ != nullptr; }
  LilvInstance* Instance() { return instance_; }
  uint32_t Index(const std::string& symbol) const;
  // The control's buffer, connected at creation.
  float& Control(const std::string& symbol) { return controls_.at(symbol); }
  void ConnectAudio(const std::string& symbol, float* data);
  // Applies a preset through lilv_state_restore, which sets the control buffers by symbol.
  void ApplyPreset(const LilvNode* preset);
  // `input` through the instance `block` frames a run, every port reconnected before each run
  // to that run's part of the buffers (a cycle of block lengths, repeated).
  StereoSignal Process(const StereoSignal& input, const std::vector<uint32_t>& blocks);

 private:
  static void setPortValue(const char* symbol, void* self, const void* value, uint32_t size,
                           uint32_t type);

  LilvHost& host_;
  const LilvPlugin* plugin_ = nullptr;
  LilvInstance* instance_ = nullptr;
  std::map<std::string, float> controls_;
};

}  // namespace corvan::lv2::testing
