// One LV2 plug-in instance: its processor, the process context sized at instantiation, the
// host's port connections, and the run that turns changed control values into automation and
// processes any sample count in pieces the context can hold.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "errors/error.h"
#include "framework/plugin/capabilities.h"
#include "framework/process/context.h"
#include "framework/process/sub_blocks.h"
#include "lv2/port_layout.h"

namespace corvan::lv2 {

// The block size a context is made for when the host offers no maximum block length.
inline constexpr int32_t kDefaultMaxBlockLength = 4096;
// The largest context made for an offered maximum; longer runs are processed in pieces.
inline constexpr int32_t kLargestMaxBlockLength = 65536;

class pluginInstance {
 public:
  // [instantiation thread] A processor of `plugin` initialized for `sampleRate`; the failure
  // text (the processor's own for a refused rate) when it cannot be made.
  static Result<std::unique_ptr<pluginInstance>> Create(plugin::Plugin& plugin, double sampleRate,
                                                        int32_t maxBlockLength);

  // [audio thread class] Remembers the host's buffer for port `index`; other indices are
  // ignored. Null disconnects the port.
  void ConnectPort(uint32_t index, void* location) noexcept;
  // [instantiation thread] Starts from silence: a fresh processor, so no tail or history of an
  // earlier activation remains, with every connected control applied on the next run.
  Error Activate();
  void Deactivate() noexcept;
  // [audio thread] Never allocates or locks; unconnected audio inputs read silence and
  // unconnected outputs are written to scratch storage.
  void Run(uint32_t sampleCount) noexcept;

  const PortLayout& Ports() const { return ports_; }
  int32_t MaxBlockLength() const { return maxBlockLength_; }

 private:
  pluginInstance(plugin::Plugin& plugin, double sampleRate, int32_t maxBlockLength)
      : plugin_(plugin), sampleRate_(sampleRate), maxBlockLength_(maxBlockLength) {}

  // A processor initialized for the instance's rate and block length with its context.
  Error buildProcessor();
  // Queues a change for every control whose connected value differs from the one applied last.
  void collectControlChanges() noexcept;
  void applyControlChanges() noexcept;
  void processPiece(uint32_t offset, uint32_t length, bool withChanges) noexcept;

  plugin::Plugin& plugin_;
  double sampleRate_;
  int32_t maxBlockLength_;
  PortLayout ports_;

  std::unique_ptr<plugin::Processor> processor_;
  std::shared_ptr<process::Context> context_;
  // Capabilities, looked up once per processor.
  plugin::AutomationParameterProcessor* automation_ = nullptr;
  process::SubBlockProcessor* subBlocks_ = nullptr;

  // The host's buffers by port index; null until connected.
  std::vector<float*> locations_;
  // Per control port: the bits of the value applied last, and whether one was applied since
  // the processor was made.
  std::vector<uint32_t> appliedBits_;
  std::vector<bool> applied_;
  // Silence for unconnected inputs and a sink for unconnected outputs, one block long each.
  std::vector<float> silence_;
  std::vector<std::vector<float>> sinks_;
};

}  // namespace corvan::lv2
