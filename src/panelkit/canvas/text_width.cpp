// The process-wide measuring cache: faces at scale 1, one per size and weight.
#include "panelkit/canvas/text_width.h"

#include <map>
#include <memory>
#include <mutex>

#include "errors/check.h"
#include "panelkit/canvas/canvas.h"
#include "panelkit/fontstore/face.h"

namespace corvan::panelkit {
namespace {

struct measure {
  // Guards faces; taken by every textWidth call, from any thread, for the lookup, the face
  // creation and the measurement (a face is not safe to use from two threads at once).
  std::mutex mutex;
  std::map<faceKey, std::unique_ptr<fontstore::Face>> faces;
};

measure& measuring() {
  static measure shared;
  return shared;
}

}  // namespace

double textWidth(double size, bool bold, std::string_view s) {
  if (s.empty() || !(size > 0) || !(size <= fontstore::maxFaceSize)) return 0;
  measure& cache = measuring();
  std::lock_guard lock(cache.mutex);
  auto [at, added] = cache.faces.try_emplace(faceKey{size, bold});
  if (added) {
    auto [made, err] = fontstore::newFace(bold, size);
    if (err) {
      cache.faces.erase(at);
      throw CheckFailure(err.Text());
    }
    at->second = std::move(made);
  }
  return static_cast<double>(at->second->Measure(s)) * 0.015625;
}

}  // namespace corvan::panelkit
