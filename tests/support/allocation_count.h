#pragma once
// Counts the heap allocations made while a scope is open, for tests of work that runs in the middle of
// play (a kill, the refresh check) and must not allocate. Link allocation_count.cpp into the test
// program: it replaces the global operator new (and, outside sanitizer builds, malloc, so the C
// library's allocations count too).
#include <cstddef>

namespace torvex_test {

// Allocations since the counter was opened; one counter at a time.
class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  std::size_t count() const;
};

}  // namespace torvex_test
