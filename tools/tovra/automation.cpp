#include "tovra/automation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "tovra/parameter_values.h"

namespace tovra::tool {
namespace {

std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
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

std::string AutomationPlan::Add(const PluginInstance& instance,
                                const std::vector<ParameterDescription>& parameters,
                                const std::string& text, double sampleRate) {
  std::string name, list;
  if (!SplitAssignment(text, &name, &list) || list.empty()) {
    return text + ": expected NAME=T:V,T:V,...";
  }
  const ParameterDescription* parameter = FindParameter(parameters, name);
  if (parameter == nullptr) return text + ": unknown parameter " + name;
  for (const std::string& part : splitCommas(list)) {
    size_t colon = part.find(':');
    if (colon == std::string::npos) return name + ": point " + part + ": expected T:V";
    double time = 0;
    if (!ParseNumber(part.substr(0, colon), &time) || time < 0) {
      return name + ": point " + part + ": the time must be seconds, 0 or more";
    }
    double normalized = 0;
    if (std::string failure =
            ParseParameterValue(instance, *parameter, part.substr(colon + 1), &normalized);
        !failure.empty()) {
      return failure;
    }
    auto frame = static_cast<size_t>(std::llround(time * sampleRate));
    points_.push_back({frame, parameter->id, normalized, parameter->title, time});
  }
  std::stable_sort(points_.begin(), points_.end(),
                   [](const Point& a, const Point& b) { return a.frame < b.frame; });
  return "";
}

std::string AutomationPlan::CheckEnd(size_t totalFrames, double sampleRate) const {
  for (const Point& point : points_) {
    if (point.frame >= totalFrames) {
      return point.name + ": the point at " + seconds(point.seconds) +
             " is past the end of the output (" +
             seconds(static_cast<double>(totalFrames) / sampleRate) + ")";
    }
  }
  return "";
}

void AutomationPlan::Fill(ParameterChanges& changes, size_t position, size_t frames) {
  while (next_ < points_.size() && points_[next_].frame < position + frames) {
    const Point& point = points_[next_++];
    if (point.frame < position) continue;
    changes.AddPoint(point.id, static_cast<int32_t>(point.frame - position), point.normalized);
  }
}

size_t AutomationPlan::parameterCount() const {
  std::set<vst3::ParamID> ids;
  for (const Point& point : points_) ids.insert(point.id);
  return ids.size();
}

size_t AutomationPlan::maxPointsPerBlock(size_t block) const {
  std::map<std::pair<vst3::ParamID, size_t>, size_t> counts;
  size_t most = 0;
  for (const Point& point : points_) {
    most = std::max(most, ++counts[{point.id, point.frame / block}]);
  }
  return most;
}

}  // namespace tovra::tool
