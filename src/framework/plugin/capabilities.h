// Optional capabilities of a processor. The component bridge asks for each with dynamic_cast
// at the moment documented beside it and uses it only then; nothing is switched by flags.
// Capabilities that extend Processor inherit it virtually, so one processor may offer several.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "framework/plugin/plugin.h"
#include "framework/stream/byte_stream.h"

namespace corvan::plugin {
class EditorView;
class EditorContext;
}  // namespace corvan::plugin

namespace corvan::plugin {

// One host call as reported to a HostCallObserver: Method is "Interface.method", Int the
// call's integer arguments (unused ones 0), Float its floating-point argument or 0.
struct HostCall {
  std::string_view Method;  // a static text, so reporting never allocates
  int64_t Int[3] = {0, 0, 0};
  double Float = 0;
};

// Asked once, when the instance is created. Called on the thread of the host call, the
// audio thread included, so an observer used with real-time hosts must not block.
class HostCallObserver {
 public:
  virtual ~HostCallObserver() = default;
  virtual void ObserveHostCall(const HostCall& call) = 0;
};

// Asked whenever the component state is read or written.
class StatefulProcessor : public virtual Processor {
 public:
  virtual Error LoadCustomState(ByteReader& reader) = 0;
  virtual Error SaveCustomState(ByteWriter& writer) = 0;
};

// Asked at IComponent::terminate and at the final release; the hook runs at most once
// successfully.
class TerminatingProcessor : public virtual Processor {
 public:
  virtual Error Terminate() = 0;
};

// Asked at processing setup.
class OutputEventCapacityProvider : public virtual Processor {
 public:
  virtual int OutputEventCapacity(int32_t maxBlockSize) = 0;
};

// Asked at setProcessing.
class ProcessingStateProcessor : public virtual Processor {
 public:
  virtual Error SetProcessing(bool on) = 0;
};

// Asked when the controller side sets a normalized value.
class ControllerParameterProcessor : public virtual Processor {
 public:
  virtual void ControllerParameterChanged(uint32_t id, double value) = 0;
};

// Asked when a block's automation is applied. [audio thread]
class AutomationParameterProcessor : public virtual Processor {
 public:
  virtual void AutomationParameterChanged(uint32_t id, double value) = 0;
};

// The factory programs a processor offers, as one program list.
struct FactoryProgramList {
  int32_t ID = 0;
  std::string Name;
  uint32_t ParameterID = 0;  // the program selector parameter the bridge adds
  std::vector<std::string> Names;
  int32_t DefaultIndex = 0;
};

// Asked once, when the instance is created.
class FactoryProgramProvider {
 public:
  virtual ~FactoryProgramProvider() = default;
  virtual FactoryProgramList FactoryPrograms() = 0;
  virtual Error ApplyFactoryProgram(int32_t index) = 0;
};

// Asked when the instance is created and around every component setState.
class LatencyChangeProcessor : public virtual Processor {
 public:
  virtual void SetLatencyChangeNotifier(std::function<void()> notify) = 0;
};

// Asked at every controller getState and setState.
class EditorStateProvider {
 public:
  virtual ~EditorStateProvider() = default;
  virtual Error LoadEditorState(ByteReader& reader) = 0;
  virtual Error SaveEditorState(ByteWriter& writer) = 0;
};

// The parameter a MIDI controller drives, if any.
struct MIDIControllerTarget {
  uint32_t ParameterID = 0;
  bool Found = false;
};

// Asked when the host asks for IMidiMapping and for each assignment.
class MIDIControllerMapper : public virtual Processor {
 public:
  virtual MIDIControllerTarget MIDIControllerAssignment(int32_t busIndex, int16_t channel,
                                                        int16_t controller) = 0;
};

// Asked at every createView("editor"). Returns null to decline.
class EditorProvider {
 public:
  virtual ~EditorProvider() = default;
  virtual std::unique_ptr<EditorView> CreateEditor(const EditorContext& context) = 0;
};

}  // namespace corvan::plugin
