// Test doubles for the panel, shared by the tests and the benchmark: parameters that record
// every edit call and take the values they are sent (as the instance does), a Window that
// records what the panel asked of it, and the reverb's three parameters and panel layout.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "errors/check.h"
#include "errors/format.h"
#include "framework/editor/editor.h"
#include "framework/param/builder.h"
#include "framework/param/registry.h"
#include "panelkit/controls/description.h"
#include "panelkit/panel/panel.h"

namespace corvan::panelkit::testing {

// Edits go into the registry's parameters, so the panel reads back what it sent.
class EditingParameters final : public plugin::EditorParameterAccess {
 public:
  explicit EditingParameters(std::shared_ptr<param::Registry> parameters)
      : registry(std::move(parameters)) {}
  std::shared_ptr<param::Registry> registry;
  Error beginError;
  mutable std::vector<std::string> calls;

  std::pair<double, bool> Normalized(uint32_t id) const override {
    return registry->GetNormalized(id);
  }
  Error BeginEdit(uint32_t id) const override {
    calls.push_back(Errorf("BeginEdit %d", id).Text());
    if (onBegin) onBegin();
    return beginError;
  }
  Error PerformEdit(uint32_t id, double normalized) const override {
    calls.push_back(Errorf("PerformEdit %d %g", id, normalized).Text());
    if (param::Parameter* p = registry->Get(id)) p->SetNormalized(normalized);
    return {};
  }
  Error EndEdit(uint32_t id) const override {
    calls.push_back(Errorf("EndEdit %d", id).Text());
    return {};
  }
  std::function<void()> onBegin;  // runs inside BeginEdit, for re-entrancy tests
};

class RecordingWindow final : public Window {
 public:
  int invalidated = 0;
  int captures = 0;
  int releases = 0;
  int focused = 0;
  bool captureAnswer = true;
  bool openAnswer = true;
  std::vector<std::string> clipboard;  // texts set
  int clipboardRequests = 0;
  std::vector<std::string> lists;  // "open x y w h", "invalidate", "close"

  void Invalidate() override { ++invalidated; }
  bool Capture() override {
    ++captures;
    return captureAnswer;
  }
  void ReleaseCapture() override { ++releases; }
  void Focus() override { ++focused; }
  void SetClipboardText(std::string_view text) override { clipboard.emplace_back(text); }
  void RequestClipboardText() override { ++clipboardRequests; }
  bool OpenList(double x, double y, double width, double height) override {
    lists.push_back(Errorf("open %g %g %g %g", x, y, width, height).Text());
    return openAnswer;
  }
  void InvalidateList() override { lists.emplace_back("invalidate"); }
  void CloseList() override { lists.emplace_back("close"); }
};

inline constexpr uint32_t t60ID = 0;
inline constexpr uint32_t mixID = 1;
inline constexpr uint32_t algorithmID = 2;

// Whole numbers, as the reverb shows its time and mix.
inline std::string whole(double plain) {
  return Errorf("%d", static_cast<int64_t>(std::lround(plain))).Text();
}

inline std::shared_ptr<param::Registry> reverbParameters() {
  auto registry = param::NewRegistry();
  std::vector<param::ChoiceOption> algorithms;
  const char* names[] = {"NRev", "JCRev", "PRCRev", "NRev + JCRev", "JCRev + PRCRev"};
  for (int i = 0; i < 5; ++i) algorithms.push_back({static_cast<double>(i), names[i], {}});
  const Error added = registry->Add({
      param::New(t60ID, "T60").Range(10, 5000).Default(500).Unit("ms").Formatter(whole, {}).Build(),
      param::New(mixID, "Mix").Range(0, 100).Default(30).Unit("%").Formatter(whole, {}).Build(),
      param::Choice(algorithmID, "Algorithm", algorithms).Build(),
  });
  CORVAN_CHECK(!added);
  return registry;
}

inline std::shared_ptr<Dial> dialOf(uint32_t id, double x, double y) {
  auto made = std::make_shared<Dial>();
  made->Common.ID = id;
  made->X = x;
  made->Y = y;
  return made;
}

inline std::shared_ptr<Choice> choiceOf(uint32_t id, double x, double y, double w) {
  auto made = std::make_shared<Choice>();
  made->Common.ID = id;
  made->X = x;
  made->Y = y;
  made->W = w;
  made->LabelX = 14;
  return made;
}

// The reverb's panel: two dials and the algorithm choice, 320 x 196.
inline Layout reverbLayout() {
  Layout layout;
  layout.Title = "Tovra Reverb";
  layout.Width = 320;
  layout.Height = 196;
  layout.Controls = {dialOf(t60ID, 320.0 / 3, 93), dialOf(mixID, 640.0 / 3, 93),
                     choiceOf(algorithmID, 80, 158, 226)};
  return layout;
}

}  // namespace corvan::panelkit::testing
