// The tables of the host-side objects the tool hands to a plug-in.
#include "tools/tovra/host_objects.h"

#include <algorithm>
#include <cstring>

namespace tovra::tool {
namespace {

// Provides the function tables through which a plug-in calls the tool's host objects. Each
// function first turns self back into its C++ object, by a direct cast for the host application
// and component handler and through a record's owner pointer for the others, then does its work
// there or in an ordinary method. The first two keep a reference count, while queues, changes,
// events and streams report a fixed one and offer no further interface. Queues and event lists
// reserve their room at construction and refuse what does not fit; the memory stream grows as it
// is written.
template <typename Record>
Record* recordOf(void* self) {
  return static_cast<Record*>(self);
}

// The shared FUnknown behaviour of the tool's objects: one interface each besides FUnknown.
template <typename Object>
vst3::tresult answer(void* self, const char* iid, const vst3::Uid& own, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  if (vst3::kFUnknownIid.Matches(iid) || own.Matches(iid)) {
    // Counted only when an interface is handed out; a refusal leaves the count alone and clears
    // the caller's pointer.
    recordOf<Object>(self)->references.fetch_add(1, std::memory_order_relaxed);
    *object = self;
    return vst3::kResultOk;
  }
  *object = nullptr;
  return vst3::kNoInterface;
}

template <typename Object>
uint32_t addRef(void* self) {
  // fetch_add returns the value before the addition, so one is added to report the new count.
  // Relaxed order is enough because no other data is published through the count.
  return recordOf<Object>(self)->references.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <typename Object>
uint32_t release(void* self) {
  // The tool owns the object; the count only tells the plug-in what it expects to hear.
  return recordOf<Object>(self)->references.fetch_sub(1, std::memory_order_relaxed) - 1;
}

// Objects handed out for the length of one call are not reference counted at all.
vst3::tresult noInterface(void*, const char*, void** object) {
  if (object != nullptr) *object = nullptr;
  return vst3::kNoInterface;
}
// Serves as both addRef and release, so a plug-in never hears that the count reached zero.
uint32_t fixedCount(void*) { return 1; }

constexpr char16_t kHostName[] = u"tovra";

const vst3::IHostApplicationVtbl hostApplicationVtbl = {
    {[](void* self, const char* iid, void** object) {
       return answer<HostApplication>(self, iid, vst3::kIHostApplicationIid, object);
     },
     addRef<HostApplication>, release<HostApplication>},
    [](void*, vst3::TChar* name) -> vst3::tresult {
      if (name == nullptr) return vst3::kInvalidArgument;
      // Copies the terminator too: six char16_t, 12 bytes, well within the 128 characters VST3
      // gives a name.
      std::memcpy(name, kHostName, sizeof(kHostName));
      return vst3::kResultOk;
    },
    [](void*, char*, char*, void** object) -> vst3::tresult {
      // The host creates no objects for the plug-in, so the pointer is cleared and the request
      // declined.
      if (object != nullptr) *object = nullptr;
      return vst3::kResultFalse;
    },
};

// Edits coming from the plug-in are accepted and dropped. Restart requests are only counted; their
// flags are not kept.
const vst3::IComponentHandlerVtbl componentHandlerVtbl = {
    {[](void* self, const char* iid, void** object) {
       return answer<ComponentHandler>(self, iid, vst3::kIComponentHandlerIid, object);
     },
     addRef<ComponentHandler>, release<ComponentHandler>},
    [](void*, vst3::ParamID) { return vst3::kResultOk; },
    [](void*, vst3::ParamID, vst3::ParamValue) { return vst3::kResultOk; },
    [](void*, vst3::ParamID) { return vst3::kResultOk; },
    [](void* self, vst3::int32) {
      ++recordOf<ComponentHandler>(self)->restartRequests;
      return vst3::kResultOk;
    },
};

ParamValueQueue* queueOf(void* self) { return recordOf<ParamValueQueue::Record>(self)->owner; }

const vst3::IParamValueQueueVtbl paramValueQueueVtbl = {
    {noInterface, fixedCount, fixedCount},
    [](void* self) { return queueOf(self)->id; },
    [](void* self) { return static_cast<int32_t>(queueOf(self)->points.size()); },
    [](void* self, int32_t index, int32_t* offset, double* value) -> vst3::tresult {
      ParamValueQueue* queue = queueOf(self);
      if (index < 0 || static_cast<size_t>(index) >= queue->points.size()) {
        return vst3::kInvalidArgument;
      }
      if (offset != nullptr) *offset = queue->points[static_cast<size_t>(index)].offset;
      if (value != nullptr) *value = queue->points[static_cast<size_t>(index)].value;
      return vst3::kResultOk;
    },
    [](void* self, int32_t offset, double value, int32_t* index) -> vst3::tresult {
      ParamValueQueue* queue = queueOf(self);
      // Refusing at capacity keeps push_back inside the reserved storage, so adding a point does
      // not allocate. Points stay in the order they arrive, with no sorting by offset and no
      // merging of equal offsets. With capacity 8, the eighth point gets index 7 and the ninth is
      // refused.
      if (queue->points.size() >= queue->capacity) return vst3::kResultFalse;
      queue->points.push_back({offset, value});
      if (index != nullptr) *index = static_cast<int32_t>(queue->points.size() - 1);
      return vst3::kResultOk;
    },
};

}  // namespace

HostApplication::HostApplication() : vtbl(&hostApplicationVtbl) {}
ComponentHandler::ComponentHandler() : vtbl(&componentHandlerVtbl) {}

ParamValueQueue::ParamValueQueue(size_t size) : record{&paramValueQueueVtbl, this}, capacity(size) {
  points.reserve(size);
}

// The record must name the new object. Copying the other's record would leave its owner pointing
// at the moved-from queue, and calls through the interface would reach that one.
ParamValueQueue::ParamValueQueue(ParamValueQueue&& other) noexcept
    : record{&paramValueQueueVtbl, this},
      id(other.id),
      points(std::move(other.points)),
      capacity(other.capacity) {}

namespace {

// Declared ahead because the table below needs it, while its definition comes after the
// ParameterChanges methods.
ParameterChanges* changesOf(void* self);

const vst3::IParameterChangesVtbl parameterChangesVtbl = {
    {noInterface, fixedCount, fixedCount},
    [](void* self) { return changesOf(self)->count(); },
    [](void* self, int32_t index) -> vst3::IParamValueQueue* {
      ParamValueQueue* queue = changesOf(self)->queue(index);
      return queue == nullptr ? nullptr : queue->interface();
    },
    [](void* self, const vst3::ParamID* id, int32_t* index) -> vst3::IParamValueQueue* {
      if (id == nullptr) return nullptr;
      ParamValueQueue* queue = changesOf(self)->findOrAdd(*id, index);
      return queue == nullptr ? nullptr : queue->interface();
    },
};

}  // namespace

// Builds every queue up front, so later blocks only claim them. used_ tells how many, counted from
// the front, belong to the current block.
ParameterChanges::ParameterChanges(size_t maxParameters, size_t maxPointsPerParameter)
    : record_{&parameterChangesVtbl, this} {
  queues_.reserve(maxParameters);
  for (size_t index = 0; index < maxParameters; ++index) {
    queues_.emplace_back(maxPointsPerParameter);
  }
}

void ParameterChanges::Clear() {
  // Clearing a vector keeps its storage, so the queues can be refilled without allocating.
  for (size_t index = 0; index < used_; ++index) queues_[index].points.clear();
  used_ = 0;
}

ParamValueQueue* ParameterChanges::queue(int32_t index) {
  // Queues past used_ exist but hold nothing current, so they are treated as out of range.
  if (index < 0 || static_cast<size_t>(index) >= used_) return nullptr;
  return &queues_[static_cast<size_t>(index)];
}

// Keeps at most one queue per parameter id by searching the claimed ones first. When all are
// claimed it returns null and leaves index unwritten.
ParamValueQueue* ParameterChanges::findOrAdd(vst3::ParamID id, int32_t* index) {
  for (size_t position = 0; position < used_; ++position) {
    if (queues_[position].id == id) {
      if (index != nullptr) *index = static_cast<int32_t>(position);
      return &queues_[position];
    }
  }
  if (used_ == queues_.size()) return nullptr;
  ParamValueQueue& queue = queues_[used_];
  // A claimed slot may still carry the id of an earlier block, so it is set afresh.
  queue.id = id;
  queue.points.clear();
  if (index != nullptr) *index = static_cast<int32_t>(used_);
  ++used_;
  return &queue;
}

// False means that the queues have run out or that this parameter's queue is full; the point is
// then not stored.
bool ParameterChanges::AddPoint(vst3::ParamID id, int32_t offset, double value) {
  ParamValueQueue* queue = findOrAdd(id, nullptr);
  if (queue == nullptr || queue->points.size() >= queue->capacity) return false;
  queue->points.push_back({offset, value});
  return true;
}

// Stores as many leading points as fit and returns false if some were left out. With capacity 8
// and 6 points held, an offer of 5 stores the first 2. An empty span still claims a queue for the
// id and returns true.
bool ParameterChanges::AddPoints(vst3::ParamID id, std::span<const ParamValueQueue::Point> points) {
  ParamValueQueue* queue = findOrAdd(id, nullptr);
  if (queue == nullptr) return false;
  // The min keeps the unsigned subtraction from wrapping should the queue ever hold more than its
  // capacity.
  const size_t room = queue->capacity - std::min(queue->capacity, queue->points.size());
  const size_t taken = std::min(room, points.size());
  queue->points.insert(queue->points.end(), points.begin(),
                       points.begin() + static_cast<std::ptrdiff_t>(taken));
  return taken == points.size();
}

namespace {

ParameterChanges* changesOf(void* self) {
  // The record is the first member the interface pointer names; its owner field leads back.
  struct Record {
    // Same order as the constructor fills record_, table first and owner second. The two must
    // change together, or the cast would read the wrong pointer.
    const vst3::IParameterChangesVtbl* vtbl;
    ParameterChanges* owner;
  };
  return static_cast<Record*>(self)->owner;
}

// Relies on the same layout as changesOf: table, then owner.
EventList* eventsOf(void* self) {
  struct Record {
    const vst3::IEventListVtbl* vtbl;
    EventList* owner;
  };
  return static_cast<Record*>(self)->owner;
}

const vst3::IEventListVtbl eventListVtbl = {
    {noInterface, fixedCount, fixedCount},
    [](void* self) { return eventsOf(self)->count(); },
    [](void* self, int32_t index, vst3::Event* event) -> vst3::tresult {
      const vst3::Event* stored = eventsOf(self)->at(index);
      // at() gives null for an index out of range, so one test covers both bad arguments.
      if (stored == nullptr || event == nullptr) return vst3::kInvalidArgument;
      *event = *stored;
      return vst3::kResultOk;
    },
    [](void* self, vst3::Event* event) -> vst3::tresult {
      if (event == nullptr) return vst3::kInvalidArgument;
      return eventsOf(self)->Add(*event) ? vst3::kResultOk : vst3::kResultFalse;
    },
};

}  // namespace

EventList::EventList(size_t capacity) : record_{&eventListVtbl, this}, capacity_(capacity) {
  events_.reserve(capacity);
}

const vst3::Event* EventList::at(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= events_.size()) return nullptr;
  return &events_[static_cast<size_t>(index)];
}

bool EventList::Add(const vst3::Event& event) {
  // Staying within the reserved capacity also means that an Add never moves stored events, so
  // pointers obtained from at() survive it.
  if (events_.size() >= capacity_) return false;
  events_.push_back(event);
  return true;
}

namespace {

// Relies on the same layout as changesOf: table, then owner.
MemoryStream* streamOf(void* self) {
  struct Record {
    const vst3::IBStreamVtbl* vtbl;
    MemoryStream* owner;
  };
  return static_cast<Record*>(self)->owner;
}

const vst3::IBStreamVtbl memoryStreamVtbl = {
    {noInterface, fixedCount, fixedCount},
    [](void* self, void* buffer, int32_t count, int32_t* read) {
      return streamOf(self)->Read(buffer, count, read);
    },
    [](void* self, void* buffer, int32_t count, int32_t* written) {
      return streamOf(self)->Write(buffer, count, written);
    },
    [](void* self, int64_t position, int32_t mode, int64_t* result) {
      return streamOf(self)->Seek(position, mode, result);
    },
    [](void* self, int64_t* position) -> vst3::tresult {
      if (position == nullptr) return vst3::kInvalidArgument;
      *position = streamOf(self)->position();
      return vst3::kResultOk;
    },
};

}  // namespace

MemoryStream::MemoryStream() : record_{&memoryStreamVtbl, this} {}

// Reading short is not an error: with 10 bytes stored and the position at 8, a request for 4
// copies 2 and still returns kResultOk. Callers learn the amount from read alone. A null buffer is
// accepted when count is 0.
vst3::tresult MemoryStream::Read(void* buffer, int32_t count, int32_t* read) {
  if (count < 0 || (buffer == nullptr && count > 0)) return vst3::kInvalidArgument;
  // Seek may have left the position past the end, where a plain subtraction would wrap to a huge
  // size.
  size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  size_t taken = std::min(available, static_cast<size_t>(count));
  if (taken > 0) std::memcpy(buffer, bytes_.data() + position_, taken);
  position_ += taken;
  if (read != nullptr) *read = static_cast<int32_t>(taken);
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::Write(const void* buffer, int32_t count, int32_t* written) {
  if (count < 0 || (buffer == nullptr && count > 0)) return vst3::kInvalidArgument;
  auto size = static_cast<size_t>(count);
  // Overwrites in place and grows only when the write passes the end. Any gap left by a Seek is
  // filled with zeros: with 4 bytes stored and the position at 6, writing 2 bytes makes the size 8
  // and bytes 4 and 5 zero.
  if (position_ + size > bytes_.size()) bytes_.resize(position_ + size);
  if (size > 0) std::memcpy(bytes_.data() + position_, buffer, size);
  position_ += size;
  if (written != nullptr) *written = count;
  return vst3::kResultOk;
}

vst3::tresult MemoryStream::Seek(int64_t position, int32_t mode, int64_t* result) {
  // An unknown mode yields -1, which the check below turns into kInvalidArgument.
  int64_t base = mode == vst3::kIBSeekSet   ? 0
                 : mode == vst3::kIBSeekCur ? static_cast<int64_t>(position_)
                 : mode == vst3::kIBSeekEnd ? static_cast<int64_t>(bytes_.size())
                                            : -1;
  // Only positions before the start are refused, and then position_ stays as it was. With 10 bytes
  // stored, -4 from the end gives 6 and -11 is refused, while 5 past the end gives 15 without
  // growing the data.
  if (base < 0 || base + position < 0) return vst3::kInvalidArgument;
  position_ = static_cast<size_t>(base + position);
  if (result != nullptr) *result = static_cast<int64_t>(position_);
  return vst3::kResultOk;
}

}  // namespace tovra::tool
