// Fake editors for every capability combination, a processor that offers them, and its plug-in
// class. A probe shared with the test records every editor call and says how to answer.
// Header only, so the support library needs nothing of the framework.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "framework/editor/editor.h"
#include "framework/plugin/capabilities.h"
#include "framework/plugin/plugin.h"

namespace corvan::testing {

struct EditorProbe {
  // Every editor call by name, in order: "SupportsPlatform", "Attach", "Resize", "Remove",
  // "ConstrainSize", "SetScaleFactor", "OnFocus", "OnKey", "OnWheel".
  std::vector<std::string> calls;
  std::vector<plugin::HostCall> hostCalls;  // what the processor's observer heard
  plugin::EditorContext context;            // the one the last editor was created with
  bool created = false;
  bool destroyed = false;

  plugin::EditorSize initialSize{400, 300};
  bool supportsPlatform = true;
  Error attachError;
  std::function<void(const plugin::EditorContext&)> duringAttach;  // runs inside Attach
  Error resizeError;
  plugin::EditorSize constrained{640, 480};
  Error scaleError;
  bool handled = true;
  std::string throwIn;  // the editor operation (or "CreateEditor") that throws instead

  std::string platform;
  uintptr_t parent = 0;
  plugin::EditorSize resized{};
  plugin::EditorSize constrainAsked{};
  float scale = 0;
  plugin::EditorKey key{};
  bool keyDown = false;
  float wheel = 0;
  bool focused = false;
};

// Throws from the operation the probe names, as a broken editor would.
inline void failIfAsked(const EditorProbe& probe, const char* operation) {
  if (probe.throwIn == operation) throw std::runtime_error(std::string(operation) + " exploded");
}

class FakeEditorBase : public plugin::EditorView {
 public:
  explicit FakeEditorBase(std::shared_ptr<EditorProbe> probe) : probe_(std::move(probe)) {}
  ~FakeEditorBase() override { probe_->destroyed = true; }

  bool SupportsPlatform(const plugin::EditorPlatform& platform) override {
    probe_->calls.push_back("SupportsPlatform");
    probe_->platform = platform;
    return probe_->supportsPlatform;
  }
  Error Attach(const plugin::EditorPlatform& platform, uintptr_t parent) override {
    probe_->calls.push_back("Attach");
    failIfAsked(*probe_, "Attach");
    probe_->platform = platform;
    probe_->parent = parent;
    if (probe_->duringAttach) probe_->duringAttach(probe_->context);
    return probe_->attachError;
  }
  plugin::EditorSize InitialSize() override { return probe_->initialSize; }
  Error Resize(plugin::EditorSize size) override {
    probe_->calls.push_back("Resize");
    probe_->resized = size;
    return probe_->resizeError;
  }
  void Remove() override {
    probe_->calls.push_back("Remove");
    failIfAsked(*probe_, "Remove");
  }

 protected:
  std::shared_ptr<EditorProbe> probe_;
};

class FakeResizable : public plugin::ResizableEditor {
 public:
  explicit FakeResizable(std::shared_ptr<EditorProbe> probe) : probe_(std::move(probe)) {}
  plugin::EditorSize ConstrainSize(plugin::EditorSize size) override {
    probe_->calls.push_back("ConstrainSize");
    probe_->constrainAsked = size;
    return probe_->constrained;
  }

 private:
  std::shared_ptr<EditorProbe> probe_;
};

class FakeScalable : public plugin::ScalableEditor {
 public:
  explicit FakeScalable(std::shared_ptr<EditorProbe> probe) : probe_(std::move(probe)) {}
  Error SetScaleFactor(float factor) override {
    probe_->calls.push_back("SetScaleFactor");
    probe_->scale = factor;
    return probe_->scaleError;
  }

 private:
  std::shared_ptr<EditorProbe> probe_;
};

class FakeInput : public plugin::EditorInput {
 public:
  explicit FakeInput(std::shared_ptr<EditorProbe> probe) : probe_(std::move(probe)) {}
  void OnFocus(bool focused) override {
    probe_->calls.push_back("OnFocus");
    probe_->focused = focused;
  }
  bool OnKey(plugin::EditorKey key, bool down) override {
    probe_->calls.push_back("OnKey");
    failIfAsked(*probe_, "OnKey");
    probe_->key = key;
    probe_->keyDown = down;
    return probe_->handled;
  }
  bool OnWheel(float distance) override {
    probe_->calls.push_back("OnWheel");
    probe_->wheel = distance;
    return probe_->handled;
  }

 private:
  std::shared_ptr<EditorProbe> probe_;
};

// An editor with exactly the given capabilities.
template <typename... Capabilities>
class FakeEditor final : public FakeEditorBase, public Capabilities... {
 public:
  explicit FakeEditor(const std::shared_ptr<EditorProbe>& probe)
      : FakeEditorBase(probe), Capabilities(probe)... {}
};

enum class EditorKind { Declined, Plain, Resizable, Scalable, Input, Everything };

inline std::unique_ptr<plugin::EditorView> makeFakeEditor(
    EditorKind kind, const std::shared_ptr<EditorProbe>& probe) {
  switch (kind) {
    case EditorKind::Declined:
      return nullptr;
    case EditorKind::Plain:
      return std::make_unique<FakeEditor<>>(probe);
    case EditorKind::Resizable:
      return std::make_unique<FakeEditor<FakeResizable>>(probe);
    case EditorKind::Scalable:
      return std::make_unique<FakeEditor<FakeScalable>>(probe);
    case EditorKind::Input:
      return std::make_unique<FakeEditor<FakeInput>>(probe);
    case EditorKind::Everything:
      return std::make_unique<FakeEditor<FakeResizable, FakeScalable, FakeInput>>(probe);
  }
  return nullptr;
}

// A processor that offers an editor of the plug-in's current kind and observes host calls.
class EditorProcessor final : public plugin::Processor,
                              public plugin::EditorProvider,
                              public plugin::HostCallObserver {
 public:
  EditorProcessor(EditorKind kind, std::shared_ptr<EditorProbe> probe,
                  std::shared_ptr<param::Registry> parameters)
      : kind_(kind), probe_(std::move(probe)), parameters_(std::move(parameters)) {}

  std::shared_ptr<bus::Configuration> GetBuses() override { return nullptr; }
  int32_t GetLatencySamples() override { return 0; }
  std::shared_ptr<param::Registry> GetParameters() override { return parameters_; }
  int32_t GetTailSamples() override { return 0; }
  Error Initialize(double, int32_t) override { return Error(); }
  void ProcessAudio(process::Context&) override {}
  Error SetActive(bool) override { return Error(); }

  std::unique_ptr<plugin::EditorView> CreateEditor(const plugin::EditorContext& context) override {
    probe_->context = context;
    probe_->created = true;
    failIfAsked(*probe_, "CreateEditor");
    return makeFakeEditor(kind_, probe_);
  }
  void ObserveHostCall(const plugin::HostCall& call) override { probe_->hostCalls.push_back(call); }

 private:
  EditorKind kind_;
  std::shared_ptr<EditorProbe> probe_;
  std::shared_ptr<param::Registry> parameters_;
};

// Each processor it creates reports to a new probe, kept as `lastProbe`.
class EditorPlugin final : public plugin::Plugin {
 public:
  explicit EditorPlugin(std::string id) : id_(std::move(id)) {}

  std::unique_ptr<plugin::Processor> CreateProcessor() override {
    lastProbe = std::make_shared<EditorProbe>();
    return std::make_unique<EditorProcessor>(kind, lastProbe, parameters);
  }
  plugin::Info GetInfo() override { return plugin::Info{id_, "Editor", "1.0.0", "Test", "Fx"}; }

  EditorKind kind = EditorKind::Plain;
  std::shared_ptr<param::Registry> parameters;  // the next processor's; null for none
  std::shared_ptr<EditorProbe> lastProbe;

 private:
  std::string id_;
};

}  // namespace corvan::testing
