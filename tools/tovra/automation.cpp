// Parsing command-line automation into sample positions and normalized values.
#include "tools/tovra/automation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "tools/tovra/parameter_values.h"

namespace tovra::tool {
namespace {

// Empty parts are kept, so "0:30,,1:5" gives three, and the empty one then fails in Add for lack
// of a colon.
std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    // After the last comma `comma` is npos, and the still huge count makes substr take the rest of
    // the text.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g s", value);
  return text;
}

}  // namespace

// Points for a parameter that already has a lane join that lane, so several texts for one
// parameter form a single curve. It must run before the first Fill, because it resets the lane's
// due frame to its first point.
std::string AutomationPlan::Add(const PluginInstance& instance,
                                const std::vector<ParameterDescription>& parameters,
                                const std::string& text, double sampleRate) {
  std::string name, list;
  if (!SplitAssignment(text, &name, &list) || list.empty()) {
    return text + ": expected NAME=T:V,T:V,...";
  }
  const ParameterDescription* parameter = FindParameter(parameters, name);
  if (parameter == nullptr) return text + ": unknown parameter " + name;
  auto lane = std::find_if(lanes_.begin(), lanes_.end(),
                           [&](const Lane& existing) { return existing.id == parameter->id; });
  if (lane == lanes_.end()) {
    lanes_.push_back({parameter->id, parameter->title, {}, 0, 0});
    // push_back may move the lanes, so the iterator is taken afresh.
    lane = lanes_.end() - 1;
  }
  // Points are separated by commas, so a value with a decimal comma cannot be one of them.
  for (const std::string& part : splitCommas(list)) {
    size_t colon = part.find(':');
    if (colon == std::string::npos) return name + ": point " + part + ": expected T:V";
    double time = 0;
    // Negative times must be refused here, before the conversion to an unsigned frame below.
    if (!ParseNumber(part.substr(0, colon), &time) || time < 0) {
      return name + ": point " + part + ": the time must be seconds, 0 or more";
    }
    double normalized = 0;
    if (std::string failure =
            ParseParameterValue(instance, *parameter, part.substr(colon + 1), &normalized);
        !failure.empty()) {
      return failure;
    }
    // Rounds to the nearest sample: 2.5 s at 48000 Hz is frame 120000.
    auto frame = static_cast<size_t>(std::llround(time * sampleRate));
    lane->points.push_back({frame, normalized, time});
  }
  // Keeping the given order at equal frames allows jumps: with "1:0,1:100" both points go out at
  // the same frame, 100 last.
  std::stable_sort(lane->points.begin(), lane->points.end(),
                   [](const Point& a, const Point& b) { return a.frame < b.frame; });
  lane->dueFrame = lane->points.front().frame;
  return "";
}

// The last usable frame is totalFrames - 1, so a point exactly at the end is refused.
std::string AutomationPlan::CheckEnd(size_t totalFrames, double sampleRate) const {
  for (const Lane& lane : lanes_) {
    for (const Point& point : lane.points) {
      if (point.frame >= totalFrames) {
        return lane.name + ": the point at " + seconds(point.seconds) +
               " is past the end of the output (" +
               seconds(static_cast<double>(totalFrames) / sampleRate) + ")";
      }
    }
  }
  return "";
}

// Needs a point on both sides: `lane.next` must be at least 1 and below the number of points.
size_t AutomationPlan::followingFrame(const Lane& lane, size_t sentFrame) {
  const Point& target = lane.points[lane.next];
  const Point& from = lane.points[lane.next - 1];
  // A flat stretch needs no points between its ends.
  if (target.normalized == from.normalized) return target.frame;
  // The cap makes a ramp end exactly on its target: from frame 0 to 100, points go out at 32, 64,
  // 96 and 100.
  return std::min(target.frame, sentFrame + kRampStep);
}

// The due frame persists between calls, so a ramp keeps its spacing across block boundaries and
// the points do not depend on the block size.
void AutomationPlan::Fill(ParameterChanges& changes, size_t position, size_t frames) {
  const size_t end = position + frames;
  for (Lane& lane : lanes_) {
    while (lane.next < lane.points.size() && lane.dueFrame < end) {
      const size_t frame = lane.dueFrame;
      const Point& target = lane.points[lane.next];
      double value = target.normalized;
      // This case also covers a lane's first point, which has no predecessor, and points sharing a
      // frame, for which the division below would be by zero.
      if (frame == target.frame) {
        ++lane.next;
      } else {
        const Point& from = lane.points[lane.next - 1];
        // From 0.3 at frame 0 to 0.8 at frame 100, frame 32 gives 0.3 + 0.5 * 0.32 = 0.46.
        const double along = static_cast<double>(frame - from.frame) /
                             static_cast<double>(target.frame - from.frame);
        value = from.normalized + (target.normalized - from.normalized) * along;
      }
      // Offsets count from the block's start: frame 520 in a block at 512 is sent at 8.
      changes.AddPoint(lane.id, static_cast<int32_t>(frame - position), value);
      if (lane.next < lane.points.size()) lane.dueFrame = followingFrame(lane, frame);
    }
  }
}

// An upper bound, not an exact count; `block` must not be zero. For 512 frames and at most 3 given
// points in a block it gives 3 + 16 + 2 = 21.
size_t AutomationPlan::maxPointsPerBlock(size_t block) const {
  // The given points of the busiest block, plus a ramp's points across a whole block.
  size_t most = 0;
  for (const Lane& lane : lanes_) {
    std::map<size_t, size_t> counts;
    for (const Point& point : lane.points) {
      most = std::max(most, ++counts[point.frame / block]);
    }
  }
  return most + block / kRampStep + 2;
}

}  // namespace tovra::tool
