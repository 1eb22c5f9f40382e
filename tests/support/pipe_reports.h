#pragma once
// Reports a forked child writes to its parent through a pipe, one fixed-size value at a time (tests
// that kill a writing process read how far it got).
#include <signal.h>
#include <sys/wait.h>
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

// What became of a child killed while it worked.
template <typename T>
struct KilledChild {
  bool reachedKill = false;  // it made the reports asked for before the kill
  std::optional<T> last;     // its last whole report, also those written between the kill and death
  int status = 0;            // as waitpid gives it
};

// Forks a child that runs `work(reportFd)` (which reports and never returns: it ends with _exit),
// reads `reports` reports, waits `thenMicroseconds` so the kill lands part-way into the next piece of
// work, kills the child with SIGKILL and reads what it reported before it died.
template <typename T, typename Work>
KilledChild<T> KillAfterReports(Work&& work, int reports, unsigned thenMicroseconds = 0) {
  KilledChild<T> result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (child == 0) {
    close(fds[0]);
    work(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  result.reachedKill = true;
  for (int i = 0; i < reports && result.reachedKill; ++i) {
    std::optional<T> report = ReadReport<T>(fds[0]);
    if (report) {
      result.last = report;
    } else {
      result.reachedKill = false;
    }
  }
  if (thenMicroseconds > 0) usleep(thenMicroseconds);
  kill(child, SIGKILL);
  waitpid(child, &result.status, 0);
  while (std::optional<T> report = ReadReport<T>(fds[0])) result.last = report;
  close(fds[0]);
  return result;
}

}  // namespace torvex_test
