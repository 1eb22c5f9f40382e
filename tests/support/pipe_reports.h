#pragma once
// Reports a forked child writes to its parent through a pipe, one fixed-size value at a time (tests
// that kill a writing process read how far it got).
#include <unistd.h>

#include <cstddef>
#include <optional>
#include <type_traits>

namespace torvex_test {

// Writes one value; false when the pipe is gone.
template <typename T>
bool WriteReport(int fd, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  return write(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

// The next whole value, or nothing once the writer has closed its end (or died).
template <typename T>
std::optional<T> ReadReport(int fd) {
  static_assert(std::is_trivially_copyable_v<T>);
  T value{};
  auto* bytes = reinterpret_cast<char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = read(fd, bytes + got, sizeof value - got);
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return value;
}

}  // namespace torvex_test
