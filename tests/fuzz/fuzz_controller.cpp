// The controller's parameter calls on every id: text for a value, a value for a text (with
// unterminated and malformed UTF-16), and setParamNormalized with any 64-bit value. Checks
// that every normalized value the controller answers or keeps is finite and in [0, 1], that
// every text it writes is terminated inside its 128 units, and that a value's text reads back
// as a value with the same text.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "fuzz_instance.h"
#include "support/streams/fake_host_stream.h"

namespace {

using corvan::fuzz::require;
namespace vst3 = corvan::vst3;

constexpr size_t kStringUnits = 128;

bool normalized(double value) { return std::isfinite(value) && value >= 0.0 && value <= 1.0; }

vst3::ParamID pickID(FuzzedDataProvider& input) {
  const int choice = input.ConsumeIntegralInRange(0, 5);
  return choice < 5 ? static_cast<vst3::ParamID>(choice) : input.ConsumeIntegral<uint32_t>();
}

double pickValue(FuzzedDataProvider& input) {
  constexpr double special[] = {0.0,
                                -0.0,
                                1.0,
                                0.5,
                                -1e-300,
                                1.0000000000000002,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max()};
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return special[input.ConsumeIntegralInRange<size_t>(0, std::size(special) - 1)];
    case 1:
      return input.ConsumeProbability<double>();
    default:
      return std::bit_cast<double>(input.ConsumeIntegral<uint64_t>());
  }
}

// A heap buffer of exactly 128 units, so that a write past it is caught.
std::unique_ptr<vst3::TChar[]> stringBuffer() {
  auto text = std::make_unique<vst3::TChar[]>(kStringUnits);
  for (size_t unit = 0; unit < kStringUnits; ++unit) text[unit] = u'#';
  return text;
}

bool terminated(const vst3::TChar* text) {
  for (size_t unit = 0; unit < kStringUnits; ++unit) {
    if (text[unit] == 0) return true;
  }
  return false;
}

bool sameText(const vst3::TChar* first, const vst3::TChar* second) {
  for (size_t unit = 0; unit < kStringUnits; ++unit) {
    if (first[unit] != second[unit]) return false;
    if (first[unit] == 0) return true;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  corvan::fuzz::Instance instance;
  vst3::IEditController* controller = instance.controller;
  const vst3::IEditControllerVtbl* calls = controller->vtbl;
  while (input.remaining_bytes() > 0) {
    const vst3::ParamID id = pickID(input);
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: {  // a value's text, and that text read back
        const double value = pickValue(input);
        auto text = stringBuffer();
        if (calls->getParamStringByValue(controller, id, value, text.get()) != vst3::kResultOk) {
          break;
        }
        require(terminated(text.get()), "getParamStringByValue left its text unterminated");
        double parsed = -1;
        if (calls->getParamValueByString(controller, id, text.get(), &parsed) != vst3::kResultOk) {
          corvan::fuzz::fail("a text the controller wrote does not read back");
        }
        require(normalized(parsed), "getParamValueByString answered a value outside [0, 1]");
        auto shown = stringBuffer();
        require(
            calls->getParamStringByValue(controller, id, parsed, shown.get()) == vst3::kResultOk,
            "the read-back value has no text");
        require(sameText(text.get(), shown.get()), "a value's text changes when read back");
        break;
      }
      case 1: {  // any text, terminated or not
        auto text = stringBuffer();
        const size_t units = input.ConsumeIntegralInRange<size_t>(0, kStringUnits);
        for (size_t unit = 0; unit < units; ++unit) text[unit] = input.ConsumeIntegral<char16_t>();
        if (units < kStringUnits) text[units] = 0;
        double parsed = -1;
        if (calls->getParamValueByString(controller, id, text.get(), &parsed) == vst3::kResultOk) {
          require(normalized(parsed), "getParamValueByString answered a value outside [0, 1]");
        }
        break;
      }
      case 2: {  // set any value, read it back
        const double value = pickValue(input);
        const vst3::tresult result = calls->setParamNormalized(controller, id, value);
        require(result == vst3::kResultOk || result == vst3::kResultFalse,
                "setParamNormalized result code");
        const double kept = calls->getParamNormalized(controller, id);
        require(normalized(kept), "a parameter holds a value outside [0, 1]");
        break;
      }
      default: {  // conversions
        const double value = pickValue(input);
        const double plain = calls->normalizedParamToPlain(controller, id, value);
        const double back = calls->plainParamToNormalized(controller, id, plain);
        if (std::isfinite(value) && id < 4) {  // other ids answer their input unchanged
          require(!std::isnan(plain), "normalizedParamToPlain answered NaN");
          require(normalized(back), "plainParamToNormalized answered a value outside [0, 1]");
        }
        break;
      }
    }
  }
  // Whatever was set, the instance's state still round-trips.
  const std::vector<uint8_t> saved = instance.state();
  corvan::fakes::FakeHostStream stream(saved);
  require(
      instance.component->vtbl->setState(instance.component, stream.Stream()) == vst3::kResultOk,
      "the instance's own state was refused");
  require(instance.state() == saved, "the state does not read back byte for byte");
  return 0;
}
