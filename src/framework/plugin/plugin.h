// The contract between the framework and a product: a class description, the processor every
// class creates, and the optional capabilities the component bridge looks for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "errors/error.h"

namespace corvan::bus {
class Configuration;
}
namespace corvan::param {
class Registry;
}
namespace corvan::process {
class Context;
}

namespace corvan::plugin {

// A class description. Only ID (through the class id) and Name reach the host.
struct Info {
  std::string ID;  // stable reverse-domain identifier; the class id is derived from it
  std::string Name;
  std::string Version;
  std::string Vendor;
  std::string Category;

  // "plugin ID cannot be empty" for an empty ID.
  Error ValidateUID() const;
  // The 16-byte class id derived from ID, in the byte order handed to the host.
  struct ClassID {
    uint8_t bytes[16];
    friend bool operator==(const ClassID&, const ClassID&) = default;
  };
  ClassID UID() const;
};

// The processing contract every class provides. Created on the host's main thread;
// ProcessAudio runs on the audio thread, everything else on the main thread.
class Processor {
 public:
  virtual ~Processor() = default;
  // The bus layout, shared with the bridge; null when the processor has none.
  virtual std::shared_ptr<bus::Configuration> GetBuses() = 0;
  virtual int32_t GetLatencySamples() = 0;
  // The parameters, shared with the bridge; null when the processor has none.
  virtual std::shared_ptr<param::Registry> GetParameters() = 0;
  virtual int32_t GetTailSamples() = 0;
  virtual Error Initialize(double sampleRate, int32_t maxBlockSize) = 0;
  // [audio thread] One block or sub-block; must not allocate, lock or fail.
  virtual void ProcessAudio(process::Context& context) = 0;
  virtual Error SetActive(bool active) = 0;
};

// One class of a product.
class Plugin {
 public:
  virtual ~Plugin() = default;
  // A new, independent processor for one instance; null when none can be made.
  virtual std::unique_ptr<Processor> CreateProcessor() = 0;
  // Called once, at registration.
  virtual Info GetInfo() = 0;
};

// What the factory reports about the vendor.
struct FactoryInfo {
  std::string Vendor;
  std::string URL;
  std::string Email;
};

}  // namespace corvan::plugin
