// The tool's parameter changes as a plug-in reads them: points added a block's worth at a time
// land in one queue per parameter, in order, and never past the fixed capacity.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "tools/tovra/host_objects.h"

namespace tovra::tool {
namespace {

using Point = ParamValueQueue::Point;

// Every point of every queue, read through the interfaces a plug-in is handed.
std::vector<std::pair<vst3::ParamID, Point>> pluginView(ParameterChanges& changes) {
  std::vector<std::pair<vst3::ParamID, Point>> seen;
  vst3::IParameterChanges* list = changes.interface();
  const int32_t queues = list->vtbl->getParameterCount(list);
  for (int32_t index = 0; index < queues; ++index) {
    vst3::IParamValueQueue* queue = list->vtbl->getParameterData(list, index);
    const vst3::ParamID id = queue->vtbl->getParameterId(queue);
    for (int32_t point = 0; point < queue->vtbl->getPointCount(queue); ++point) {
      Point read{};
      EXPECT_EQ(queue->vtbl->getPoint(queue, point, &read.offset, &read.value), vst3::kResultOk);
      seen.push_back({id, read});
    }
  }
  return seen;
}

TEST(HostParameterChangesTest, PointsAddedTogetherJoinTheParameterQueueUpToItsCapacity) {
  ParameterChanges changes(1, 3);
  const std::array<Point, 2> first{{{0, 0.25}, {64, 0.5}}};
  const std::array<Point, 2> more{{{128, 0.75}, {192, 1.0}}};
  EXPECT_TRUE(changes.AddPoints(7, first));
  // Only one of these fits: it is kept, the other dropped, and the call says so.
  EXPECT_FALSE(changes.AddPoints(7, more));
  // No queue is left for a second parameter.
  EXPECT_FALSE(changes.AddPoints(8, first));
  const std::vector<std::pair<vst3::ParamID, Point>> seen = pluginView(changes);
  ASSERT_EQ(seen.size(), 3u);
  const std::array<Point, 3> expected{{{0, 0.25}, {64, 0.5}, {128, 0.75}}};
  for (size_t index = 0; index < seen.size(); ++index) {
    EXPECT_EQ(seen[index].first, 7u);
    EXPECT_EQ(seen[index].second.offset, expected[index].offset);
    EXPECT_EQ(seen[index].second.value, expected[index].value);
  }
  // A cleared set takes a full queue again.
  changes.Clear();
  EXPECT_TRUE(changes.AddPoints(8, first));
  EXPECT_EQ(pluginView(changes).size(), 2u);
}

}  // namespace
}  // namespace tovra::tool
