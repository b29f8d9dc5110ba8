// Host event lists and parameter-change lists for process calls, built on our own
// declarations. The records are plain containers a test fills before the call and reads
// after it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "vst3/events.h"
#include "vst3/parameter_changes.h"

namespace corvan::testing {

class FakeEventList {
 public:
  FakeEventList();
  vst3::IEventList* list() { return &interface_; }

  std::vector<vst3::Event> events;  // what getEvent reads and addEvent appends to
  vst3::tresult addAnswer = vst3::kResultOk;

 private:
  struct Interface : vst3::IEventList {
    FakeEventList* owner;
  };
  static const vst3::IEventListVtbl table;
  Interface interface_;
};

class FakeParamValueQueue {
 public:
  explicit FakeParamValueQueue(vst3::ParamID id);
  vst3::IParamValueQueue* queue() { return &interface_; }

  vst3::ParamID id;
  std::vector<std::pair<int32_t, double>> points;  // (sample offset, value)
  vst3::tresult pointAnswer = vst3::kResultOk;     // what getPoint answers for a valid index
  // A hostile host's count: getPointCount answers it, and getPoint answers every index below
  // it with the points over and over.
  std::optional<int32_t> claimedPoints;
  int64_t reads = 0;  // getPoint calls so far

 private:
  struct Interface : vst3::IParamValueQueue {
    FakeParamValueQueue* owner;
  };
  static const vst3::IParamValueQueueVtbl table;
  Interface interface_;
};

class FakeParameterChanges {
 public:
  FakeParameterChanges();
  vst3::IParameterChanges* changes() { return &interface_; }

  // Adds a queue with the given points and returns it.
  FakeParamValueQueue& add(vst3::ParamID id, std::vector<std::pair<int32_t, double>> points);

  // Every point of every queue, queue by queue: what a plug-in wrote into an output list.
  struct Point {
    vst3::ParamID id;
    int32_t sampleOffset;
    double value;
    bool operator==(const Point&) const = default;
  };
  std::vector<Point> points() const;

 private:
  struct Interface : vst3::IParameterChanges {
    FakeParameterChanges* owner;
  };
  static const vst3::IParameterChangesVtbl table;
  Interface interface_;
  std::vector<std::unique_ptr<FakeParamValueQueue>> queues_;
};

}  // namespace corvan::testing
