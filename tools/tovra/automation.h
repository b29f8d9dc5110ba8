// Automation given on the command line ("Mix=0:30,2.5:80"): points in seconds and parameter
// units, resolved once into sample positions and normalized values. Between two points the
// value ramps linearly in normalized terms, as a DAW's automation lane does: the tool sends the
// points themselves at their exact samples and, between them, a point every kRampStep samples
// on the line joining them, as sample-accurate changes. Before its first point a parameter
// keeps the value it had (from --set or --program); after its last point it stays there.
#pragma once

#include <string>
#include <vector>

#include "tools/tovra/host_objects.h"
#include "tools/tovra/plugin_instance.h"

namespace tovra::tool {

class AutomationPlan {
 public:
  // The spacing of the points sent along a ramp, in samples.
  static constexpr size_t kRampStep = 32;

  // Parses "NAME=T:V,T:V,..." (T in seconds from the start of the output). Empty on success.
  std::string Add(const PluginInstance& instance,
                  const std::vector<ParameterDescription>& parameters, const std::string& text,
                  double sampleRate);
  // An error when a point lies at or beyond `totalFrames`, since it could never be applied.
  std::string CheckEnd(size_t totalFrames, double sampleRate) const;
  // Adds the points of [position, position + frames) to `changes`, in time order. Called for
  // consecutive ranges from 0 on.
  void Fill(ParameterChanges& changes, size_t position, size_t frames);

  size_t parameterCount() const { return lanes_.size(); }
  // The most points one parameter can get within one block of `block` frames.
  size_t maxPointsPerBlock(size_t block) const;

 private:
  struct Point {
    size_t frame;
    double normalized;
    double seconds;
  };
  struct Lane {
    vst3::ParamID id;
    std::string name;
    std::vector<Point> points;  // sorted by frame; equal frames keep the order given
    size_t next = 0;            // the next point not sent yet
    size_t dueFrame = 0;        // where the next point (given or on a ramp) is sent
  };
  // After the point before `lane.next` was sent: the frame of the next one to send.
  static size_t followingFrame(const Lane& lane, size_t sentFrame);

  std::vector<Lane> lanes_;
};

}  // namespace tovra::tool
