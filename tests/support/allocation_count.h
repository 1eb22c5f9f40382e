#pragma once
// Counts the heap allocations made while a scope is open, for tests of work that runs in the middle of
// play (a kill, the refresh check) and must not allocate. Link allocation_count.cpp into the test
// program: it replaces the global operator new (and, outside sanitizer builds, malloc, so the C
// library's allocations count too).
#include <cstddef>

namespace torvex_test {

// Address-sanitizer builds (where some pools give way to the heap, so that a use after free is caught).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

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
