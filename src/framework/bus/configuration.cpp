// Bus layouts: building, validation and the queries the component bridge answers from.
#include "framework/bus/configuration.h"

#include "errors/check.h"
#include "errors/format.h"

namespace corvan::bus {

// Assembles lists of audio and event buses, checks them and answers lookups by media type,
// direction and index. A Builder gathers buses and naming errors, Validate decides whether they
// form a usable layout, and Build returns a copy with activation flags of its own. Lookups of a
// single bus go through locate, which turns an index within one direction into a position in a
// list that mixes both directions. Copies of a built configuration share its flags, so switching a
// bus in one copy shows in the others.
const Error ErrBusNotFound = Error::New("bus not found");
const Error ErrNoMainOutputBus =
    Error::New("configuration must have at least one main output bus (audio or event)");
const Error ErrInvalidChannelCount = Error::New("invalid channel count");
const Error ErrChannelCountTooHigh = Error::New("channel count exceeds maximum");

namespace {

// Sets the activation state in three places: the live flag, the default that Build later restores,
// and IsActive, which goes stale once the live flag is switched.
Info newBus(MediaType mediaType, Direction direction, std::string name, int32_t channels) {
  Info info;
  info.MediaType = mediaType;
  info.Direction = direction;
  info.ChannelCount = channels;
  info.Name = std::move(name);
  info.BusType = TypeMain;
  info.IsActive = true;
  info.defaultActive = true;
  info.active = std::make_shared<std::atomic<bool>>(true);
  return info;
}

bool hasMainOutput(const std::vector<Info>& buses) {
  for (const Info& info : buses) {
    if (info.Direction == DirectionOutput && info.BusType == TypeMain) return true;
  }
  return false;
}

}  // namespace

bool Info::DefaultActive() const { return active ? defaultActive : IsActive; }

// On success `position` indexes the returned list; after a null return it has no usable meaning,
// so callers must test the pointer first.
const std::vector<Info>* Configuration::locate(MediaType mediaType, Direction direction,
                                               int32_t index, size_t& position) const {
  const std::vector<Info>* buses = mediaType == MediaTypeAudio   ? &audioBuses
                                   : mediaType == MediaTypeEvent ? &eventBuses
                                                                 : nullptr;
  if (buses == nullptr || index < 0) return nullptr;
  int32_t seen = 0;
  // Counts only buses of the wanted direction. With input, output, input in the list, input index
  // 1 skips position 1 and stops at position 2.
  for (position = 0; position < buses->size(); ++position) {
    if ((*buses)[position].Direction != direction) continue;
    if (seen == index) return buses;
    ++seen;
  }
  return nullptr;
}

int32_t Configuration::GetBusCount(MediaType mediaType, Direction direction) const {
  // Without this test an unknown media type would fall into the second branch below and be counted
  // as event buses.
  if (mediaType != MediaTypeAudio && mediaType != MediaTypeEvent) return 0;
  int32_t count = 0;
  for (const Info& info : mediaType == MediaTypeAudio ? audioBuses : eventBuses) {
    if (info.Direction == direction) ++count;
  }
  return count;
}

std::optional<Info> Configuration::GetBusInfo(MediaType mediaType, Direction direction,
                                              int32_t index) const {
  size_t position = 0;
  const std::vector<Info>* buses = locate(mediaType, direction, index, position);
  if (buses == nullptr) return std::nullopt;
  Info snapshot = (*buses)[position];
  // SetBusActive writes only the live flag when there is one, so the copied IsActive may be out of
  // date and is refreshed here.
  snapshot.IsActive = snapshot.Active();
  return snapshot;
}

Error Configuration::SetBusActive(MediaType mediaType, Direction direction, int32_t index,
                                  bool active) {
  size_t position = 0;
  if (locate(mediaType, direction, index, position) == nullptr) {
    return Errorf("%w: mediaType=%d, direction=%d, index=%d", ErrBusNotFound, mediaType, direction,
                  index);
  }
  // locate yields a const list, so the list is chosen again for writing. A non-null answer already
  // proved that the type is audio or event and that the position is in range.
  Info& bus = (mediaType == MediaTypeAudio ? audioBuses : eventBuses)[position];
  // The atomic store may run while the audio thread reads the flag; the plain write in the other
  // branch has no such protection.
  if (bus.active) {
    bus.active->store(active);
  } else {
    bus.IsActive = active;
  }
  return {};
}

int32_t Configuration::ChannelTotal(Direction direction) const {
  int32_t total = 0;
  for (const Info& info : audioBuses) {
    // Counts of 0 or less are skipped so that they cannot lower the total. Inactive buses still
    // count: a stereo and a mono input give 3 whatever their state.
    if (info.Direction == direction && info.ChannelCount > 0) total += info.ChannelCount;
  }
  return total;
}

Builder NewBuilder() { return Builder(); }

Builder& Builder::add(MediaType mediaType, Direction direction, std::string name,
                      int32_t channels) {
  if (name.empty()) {
    // The number is taken before the bus is appended, so it is the zero-based index the bus will
    // get: 1 for a second audio input.
    errors.push_back(Errorf("%s %s bus %d: name must not be empty",
                            mediaType == MediaTypeAudio ? "audio" : "event",
                            direction == DirectionInput ? "input" : "output",
                            config.GetBusCount(mediaType, direction)));
  }
  std::vector<Info>& buses = mediaType == MediaTypeAudio ? config.audioBuses : config.eventBuses;
  // A bus with an empty name is still appended, which keeps the numbering of later buses right;
  // the recorded error is what stops Build.
  buses.push_back(newBus(mediaType, direction, std::move(name), channels));
  return *this;
}

Builder& Builder::WithAudioInput(std::string name, int32_t channels) {
  return add(MediaTypeAudio, DirectionInput, std::move(name), channels);
}

Builder& Builder::WithAudioOutput(std::string name, int32_t channels) {
  return add(MediaTypeAudio, DirectionOutput, std::move(name), channels);
}

Builder& Builder::WithEventInput(std::string name, int32_t channels) {
  return add(MediaTypeEvent, DirectionInput, std::move(name), channels);
}

Builder& Builder::WithEventOutput(std::string name, int32_t channels) {
  return add(MediaTypeEvent, DirectionOutput, std::move(name), channels);
}

Error Builder::Validate() const {
  if (!errors.empty()) {
    // Join of one error is that error; wrapping keeps every member testable either way.
    return Errorf("builder errors: %w", Join(errors));
  }
  // One main output in either list is enough, so a layout with only an event output passes.
  if (!hasMainOutput(config.audioBuses) && !hasMainOutput(config.eventBuses)) {
    return ErrNoMainOutputBus;
  }
  for (const Info& info : config.audioBuses) {
    if (info.ChannelCount <= 0) {
      return Errorf("%w %d for bus %q", ErrInvalidChannelCount, info.ChannelCount, info.Name);
    }
    // Together with the test above this admits 1 to 32 channels: 32 passes, 33 is refused.
    if (info.ChannelCount > MaxChannelsPerBus) {
      return Errorf("%w: %d exceeds %d for bus %q", ErrChannelCountTooHigh, info.ChannelCount,
                    MaxChannelsPerBus, info.Name);
    }
  }
  return {};
}

Result<Configuration> Builder::Build() const {
  if (Error err = Validate()) return {{}, err};
  // Each built configuration gets flags of its own, so two layouts built from one builder
  // never switch each other's buses.
  Configuration built = config;
  for (std::vector<Info>* buses : {&built.audioBuses, &built.eventBuses}) {
    // Copying the lists copied only the pointers to the builder's flags. Each is replaced by a new
    // flag that starts from the bus's default.
    for (Info& info : *buses) info.active = std::make_shared<std::atomic<bool>>(info.defaultActive);
  }
  return {std::move(built), {}};
}

Configuration Builder::MustBuild() const {
  auto [configuration, err] = Build();
  // The failure carries the validation error itself, so the guard's diagnostic shows its text.
  if (err) throw CheckFailure(err.Text());
  return configuration;
}

Configuration NewEffectStereo() {
  return NewBuilder().WithStereoInput("Stereo In").WithStereoOutput("Stereo Out").MustBuild();
}

Configuration EffectStereo() { return NewEffectStereo(); }

// newBus allocates a flag on each call, so two results of this function switch their buses
// independently.
Configuration Stereo() {
  Configuration configuration;
  configuration.audioBuses.push_back(newBus(MediaTypeAudio, DirectionInput, "Stereo In", 2));
  configuration.audioBuses.push_back(newBus(MediaTypeAudio, DirectionOutput, "Stereo Out", 2));
  return configuration;
}

}  // namespace corvan::bus
