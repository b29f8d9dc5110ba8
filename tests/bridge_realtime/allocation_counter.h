// Counts heap allocations made by the calling thread while a counting scope is open. The
// binary replaces the global allocation functions to do it (allocation_counter.cpp).
#pragma once

#include <cstddef>

namespace corvan::testing {

class CountAllocations {
 public:
  CountAllocations();
  ~CountAllocations();
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;

  // Allocations of this thread since the scope opened.
  size_t count() const;
};

}  // namespace corvan::testing
