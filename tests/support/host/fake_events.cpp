// The fake event lists and parameter-change queues' tables.
#include "support/host/fake_events.h"

namespace corvan::testing {
namespace {

// Plays the host's side of a process call with plain vectors behind hand-built function tables.
// Each constructor ties its interface to the table and to the owning object, and the table
// functions cast self back to reach that owner's public fields. A test fills those fields before
// the call and reads them afterwards. Parameter changes nest: the outer list hands out queues,
// each with a table and owner of its own.
vst3::tresult noInterface(void*, const vst3::TUID, void** object) {
  *object = nullptr;
  return vst3::kNoInterface;
}
// Serves as both addRef and release: the count is constant, so releasing never destroys anything
// and the test keeps ownership.
uint32_t oneReference(void*) { return 1; }

}  // namespace

const vst3::IEventListVtbl FakeEventList::table = {
    {noInterface, oneReference, oneReference},
    [](void* self) {
      return static_cast<int32_t>(static_cast<Interface*>(self)->owner->events.size());
    },
    [](void* self, int32_t index, vst3::Event* event) {
      auto& events = static_cast<Interface*>(self)->owner->events;
      if (index < 0 || static_cast<size_t>(index) >= events.size()) return vst3::kResultFalse;
      *event = events[static_cast<size_t>(index)];
      return vst3::kResultOk;
    },
    [](void* self, vst3::Event* event) {
      FakeEventList* owner = static_cast<Interface*>(self)->owner;
      // The event is stored whatever addAnswer says, so a test can refuse an event and still see
      // what was offered.
      owner->events.push_back(*event);
      return owner->addAnswer;
    },
};

FakeEventList::FakeEventList() {
  interface_.vtbl = &table;
  // The owner is this object's own address, so the object must stay where it was constructed while
  // its list is in use.
  interface_.owner = this;
}

const vst3::IParamValueQueueVtbl FakeParamValueQueue::table = {
    {noInterface, oneReference, oneReference},
    [](void* self) { return static_cast<Interface*>(self)->owner->id; },
    [](void* self) {
      FakeParamValueQueue* owner = static_cast<Interface*>(self)->owner;
      return owner->claimedPoints.value_or(static_cast<int32_t>(owner->points.size()));
    },
    [](void* self, int32_t index, int32_t* offset, double* value) {
      FakeParamValueQueue* owner = static_cast<Interface*>(self)->owner;
      // Counted before the range check, so refused reads count too.
      ++owner->reads;
      const auto count = static_cast<int32_t>(owner->points.size());
      // An empty queue is refused even when claimedPoints is large, which also keeps the modulo
      // below from dividing by zero.
      if (index < 0 || count == 0 || index >= owner->claimedPoints.value_or(count)) {
        return vst3::kResultFalse;
      }
      // With 2 points and claimedPoints at 5, indexes 0 to 4 read points 0, 1, 0, 1, 0, and index
      // 5 is refused.
      const auto& point = owner->points[static_cast<size_t>(index % count)];
      *offset = point.first;
      *value = point.second;
      return owner->pointAnswer;
    },
    [](void* self, int32_t offset, double value, int32_t* index) {
      FakeParamValueQueue* owner = static_cast<Interface*>(self)->owner;
      // Points keep call order and are not sorted by offset, so the new index is the old size.
      owner->points.emplace_back(offset, value);
      *index = static_cast<int32_t>(owner->points.size() - 1);
      return vst3::kResultOk;
    },
};

FakeParamValueQueue::FakeParamValueQueue(vst3::ParamID queueID) : id(queueID) {
  interface_.vtbl = &table;
  interface_.owner = this;
}

const vst3::IParameterChangesVtbl FakeParameterChanges::table = {
    {noInterface, oneReference, oneReference},
    [](void* self) {
      return static_cast<int32_t>(static_cast<Interface*>(self)->owner->queues_.size());
    },
    [](void* self, int32_t index) -> vst3::IParamValueQueue* {
      auto& queues = static_cast<Interface*>(self)->owner->queues_;
      if (index < 0 || static_cast<size_t>(index) >= queues.size()) return nullptr;
      return queues[static_cast<size_t>(index)]->queue();
    },
    // Like a host's list: the queue of an id that has one already is handed out again.
    [](void* self, const vst3::ParamID* id, int32_t* index) -> vst3::IParamValueQueue* {
      FakeParameterChanges* owner = static_cast<Interface*>(self)->owner;
      for (size_t at = 0; at < owner->queues_.size(); ++at) {
        if (owner->queues_[at]->id != *id) continue;
        *index = static_cast<int32_t>(at);
        return owner->queues_[at]->queue();
      }
      *index = static_cast<int32_t>(owner->queues_.size());
      // The index was taken before add grows the list: with two queues present, the new one gets
      // index 2.
      return owner->add(*id, {}).queue();
    },
};

FakeParameterChanges::FakeParameterChanges() {
  interface_.vtbl = &table;
  interface_.owner = this;
}

std::vector<FakeParameterChanges::Point> FakeParameterChanges::points() const {
  std::vector<Point> all;
  for (const auto& queue : queues_) {
    for (auto [offset, value] : queue->points) all.push_back({queue->id, offset, value});
  }
  return all;
}

// Does not look for an existing queue with this id. Queues are held by pointer, so the returned
// reference survives later additions.
FakeParamValueQueue& FakeParameterChanges::add(vst3::ParamID id,
                                               std::vector<std::pair<int32_t, double>> points) {
  queues_.push_back(std::make_unique<FakeParamValueQueue>(id));
  queues_.back()->points = std::move(points);
  return *queues_.back();
}

}  // namespace corvan::testing
