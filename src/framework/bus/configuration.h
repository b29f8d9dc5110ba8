// The audio and event buses a processor offers the host: their layout, fixed once built, and
// each bus's live activation flag, which the host switches while the audio thread reads it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "errors/error.h"

namespace corvan::bus {

// The numeric values are the host's media-type, bus-direction and bus-type values.
enum MediaType : int32_t { MediaTypeAudio = 0, MediaTypeEvent = 1 };
enum Direction : int32_t { DirectionInput = 0, DirectionOutput = 1 };
enum Type : int32_t { TypeMain = 0, TypeAux = 1 };

inline constexpr int32_t MaxChannelsPerBus = 32;

extern const Error ErrBusNotFound;          // "bus not found"
extern const Error ErrNoMainOutputBus;      // "configuration must have at least one main ..."
extern const Error ErrInvalidChannelCount;  // "invalid channel count"
extern const Error ErrChannelCountTooHigh;  // "channel count exceeds maximum"

// One bus. Copies are snapshots that share the live activation flag with the configuration.
struct Info {
  bus::MediaType MediaType = MediaTypeAudio;
  bus::Direction Direction = DirectionInput;
  int32_t ChannelCount = 0;
  std::string Name;
  Type BusType = TypeMain;
  // The activation state of a bus without a live flag, and the value copied out in snapshots.
  bool IsActive = false;
  bool defaultActive = false;
  // [any thread] The live activation flag; null for a bus built without one.
  std::shared_ptr<std::atomic<bool>> active;

  // The live flag (atomic load), or IsActive without one. Inline: the audio thread asks for
  // every bus of every process call.
  bool Active() const { return active ? active->load() : IsActive; }
  // defaultActive for a bus with a live flag, IsActive otherwise.
  bool DefaultActive() const;
};

class Builder;

// The bus layout of one processor. The lists never change after building; a bus is addressed
// by media type, direction and its position among the buses of that type and direction.
class Configuration {
 public:
  // 0 for an unknown media type.
  int32_t GetBusCount(bus::MediaType mediaType, bus::Direction direction) const;
  // A snapshot whose IsActive holds the live state, or nothing when there is no such bus.
  std::optional<Info> GetBusInfo(bus::MediaType mediaType, bus::Direction direction,
                                 int32_t index) const;
  // [any thread for buses with a live flag] "%w: mediaType=%d, direction=%d, index=%d".
  Error SetBusActive(bus::MediaType mediaType, bus::Direction direction, int32_t index,
                     bool active);

  // The buses in declaration order.
  const std::vector<Info>& AudioBuses() const { return audioBuses; }
  const std::vector<Info>& EventBuses() const { return eventBuses; }
  // Total channels of the audio buses of one direction.
  int32_t ChannelTotal(bus::Direction direction) const;

 private:
  friend class Builder;
  friend Configuration Stereo();

  // The list holding buses of `mediaType` and the position of the index-th one of
  // `direction` in it; null when there is no such bus.
  const std::vector<Info>* locate(bus::MediaType mediaType, bus::Direction direction, int32_t index,
                                  size_t& position) const;

  std::vector<Info> audioBuses;
  std::vector<Info> eventBuses;
};

class Builder {
 public:
  // Each adds a main bus, active and active by default, with a new live flag set. An empty
  // name is recorded as an error and reported by Validate.
  Builder& WithAudioInput(std::string name, int32_t channels);
  Builder& WithAudioOutput(std::string name, int32_t channels);
  Builder& WithStereoInput(std::string name) { return WithAudioInput(std::move(name), 2); }
  Builder& WithStereoOutput(std::string name) { return WithAudioOutput(std::move(name), 2); }
  Builder& WithEventInput(std::string name, int32_t channels);
  Builder& WithEventOutput(std::string name, int32_t channels);

  // Stops at the first failure: recorded errors ("builder errors: %w"), no main output bus,
  // then each audio bus's channel count.
  Error Validate() const;
  Result<Configuration> Build() const;
  // Raises a validation error as a failure of the calling operation (the handler guard at the
  // host boundary catches it). The layouts of this system never fail.
  Configuration MustBuild() const;

 private:
  Builder& add(bus::MediaType mediaType, bus::Direction direction, std::string name,
               int32_t channels);

  Configuration config;
  std::vector<Error> errors;
};

Builder NewBuilder();

// One stereo input "Stereo In" and one stereo output "Stereo Out", validated.
Configuration NewEffectStereo();
Configuration EffectStereo();
// The same two buses built directly, without validation: the layout of a base processor
// created without one.
Configuration Stereo();

}  // namespace corvan::bus
