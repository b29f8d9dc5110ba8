// The state loader through the instance's three loading calls, over host streams of every shape:
// seekable or not, short reads, a tell that fails, a stream that breaks part way. state_input.h
// says what the input holds and what is checked after each one.
#include <cstddef>
#include <cstdint>

#include "fuzz_instance.h"
#include "state_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvan::fuzz::Instance instance;
  corvan::fuzz::CheckStateInput(instance, data, size);
  return 0;
}
