// Automation given on the command line ("Mix=0:30,2.5:80"): points in seconds and parameter
// units, resolved once into sample positions and normalized values, then handed to each block
// as queue points at their exact offsets. A value holds from its point to the next one; the
// tool adds no points of its own, so the plug-in sees exactly what was asked for.
#pragma once

#include <string>
#include <vector>

#include "tovra/host_objects.h"
#include "tovra/plugin_instance.h"

namespace tovra::tool {

class AutomationPlan {
 public:
  // Parses "NAME=T:V,T:V,..." (T in seconds from the start of the output). Empty on success.
  std::string Add(const PluginInstance& instance,
                  const std::vector<ParameterDescription>& parameters, const std::string& text,
                  double sampleRate);
  // An error when a point lies at or beyond `totalFrames`, since it could never be applied.
  std::string CheckEnd(size_t totalFrames, double sampleRate) const;
  // Adds the points of [position, position + frames) to `changes`, in time order.
  void Fill(ParameterChanges& changes, size_t position, size_t frames);

  size_t parameterCount() const;
  // The most points one parameter has within one block of `block` frames (blocks start at 0).
  size_t maxPointsPerBlock(size_t block) const;

 private:
  struct Point {
    size_t frame;
    vst3::ParamID id;
    double normalized;
    std::string name;
    double seconds;
  };
  std::vector<Point> points_;  // sorted by frame; equal frames keep the order given
  size_t next_ = 0;
};

}  // namespace tovra::tool
