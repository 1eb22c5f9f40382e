#pragma once
// Level numbers come from the player's store, which may hold any int: arithmetic on them stops at the
// int limits instead of wrapping round (a win at 2147483647 stays there, never turns negative).
#include <limits>

namespace Torvex {

constexpr int SaturatingAdd(int value, int step) {
  const long long sum = static_cast<long long>(value) + step;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace Torvex
