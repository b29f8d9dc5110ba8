// The host-side objects the tool hands to a plug-in: the host application context, a
// component handler that accepts every edit, the block's parameter changes with their value
// queues, and event lists. All are plain records with function tables, like every VST3 object;
// the tool owns them on its stack or heap for the whole session, so their reference counts
// are kept only for the plug-in's benefit and never free anything.
#pragma once

#include <atomic>
#include <span>
#include <vector>

#include "vst3/audio_processor.h"
#include "vst3/edit_controller.h"
#include "vst3/events.h"
#include "vst3/ibstream.h"
#include "vst3/parameter_changes.h"

namespace tovra::tool {

namespace vst3 = corvan::vst3;

// IHostApplication: names the host "tovra"; offers no host-made objects.
struct HostApplication {
  HostApplication();
  const vst3::IHostApplicationVtbl* vtbl;
  std::atomic<uint32_t> references{1};
};

// IComponentHandler: edits announced by the plug-in are accepted and dropped; the tool is the
// only one making changes and knows them already.
struct ComponentHandler {
  ComponentHandler();
  const vst3::IComponentHandlerVtbl* vtbl;
  std::atomic<uint32_t> references{1};
  int restartRequests = 0;  // restartComponent calls, for the record
};

// One parameter's points within a block. Capacity is fixed at construction so that filling
// queues between process calls never allocates.
struct ParamValueQueue {
  struct Point {
    int32_t offset;
    double value;
  };
  struct Record {
    const vst3::IParamValueQueueVtbl* vtbl;
    ParamValueQueue* owner;
  };
  explicit ParamValueQueue(size_t capacity);
  ParamValueQueue(ParamValueQueue&& other) noexcept;
  ParamValueQueue(const ParamValueQueue&) = delete;
  ParamValueQueue& operator=(const ParamValueQueue&) = delete;

  vst3::IParamValueQueue* interface() { return reinterpret_cast<vst3::IParamValueQueue*>(&record); }

  Record record;
  vst3::ParamID id = 0;
  std::vector<Point> points;  // size() is the point count; capacity never grows
  size_t capacity;
};

// IParameterChanges over a fixed set of queues. Queues in use are the first `used` entries.
class ParameterChanges {
 public:
  ParameterChanges(size_t maxParameters, size_t maxPointsPerParameter);
  ParameterChanges(const ParameterChanges&) = delete;
  ParameterChanges& operator=(const ParameterChanges&) = delete;

  vst3::IParameterChanges* interface() {
    return reinterpret_cast<vst3::IParameterChanges*>(&record_);
  }
  void Clear();
  // Adds a point to the queue of `id` (made on first use). False when the fixed capacity is
  // exhausted; the point is then dropped.
  bool AddPoint(vst3::ParamID id, int32_t offset, double value);
  // Adds `points` to the queue of `id` in one step, as a host that fills a block's queues at
  // once does. False when they do not all fit; those that do are added.
  bool AddPoints(vst3::ParamID id, std::span<const ParamValueQueue::Point> points);
  int32_t count() const { return static_cast<int32_t>(used_); }
  ParamValueQueue* queue(int32_t index);
  ParamValueQueue* findOrAdd(vst3::ParamID id, int32_t* index);

 private:
  struct Record {
    const vst3::IParameterChangesVtbl* vtbl;
    ParameterChanges* owner;
  };
  Record record_;
  std::vector<ParamValueQueue> queues_;
  size_t used_ = 0;
};

// IEventList with a fixed capacity; events beyond it are refused.
class EventList {
 public:
  explicit EventList(size_t capacity);
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  vst3::IEventList* interface() { return reinterpret_cast<vst3::IEventList*>(&record_); }
  void Clear() { events_.clear(); }
  int32_t count() const { return static_cast<int32_t>(events_.size()); }
  const vst3::Event* at(int32_t index) const;
  bool Add(const vst3::Event& event);

 private:
  struct Record {
    const vst3::IEventListVtbl* vtbl;
    EventList* owner;
  };
  Record record_;
  std::vector<vst3::Event> events_;
  size_t capacity_;
};

// IBStream over a growing byte buffer: what the plug-in writes with getState, or what it
// reads back with setState. Seekable; reads past the end return what is left.
class MemoryStream {
 public:
  MemoryStream();
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  vst3::IBStream* interface() { return reinterpret_cast<vst3::IBStream*>(&record_); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  vst3::tresult Read(void* buffer, int32_t count, int32_t* read);
  vst3::tresult Write(const void* buffer, int32_t count, int32_t* written);
  vst3::tresult Seek(int64_t position, int32_t mode, int64_t* result);
  int64_t position() const { return static_cast<int64_t>(position_); }

 private:
  struct Record {
    const vst3::IBStreamVtbl* vtbl;
    MemoryStream* owner;
  };
  Record record_;
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace tovra::tool
