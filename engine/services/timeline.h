#pragma once
// The clock of a simulated service: actions promised for later (an ad finishing loading, a video
// ending) run when the frame loop advances the clock past their moment. Actions run in the order
// of their moment, ties in the order they were promised. An action promised while the clock is
// advancing waits for the next advance even when it is due at once, so a result never arrives in
// the same frame as the call that asked for it.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::services {

class Timeline {
 public:
  using Action = std::function<void()>;

  // Runs `action` once the clock has moved `seconds` (real seconds, negative counts as 0) further.
  void After(double seconds, Action action);
  // Moves the clock on by `realDeltaSeconds` (negative or NaN counts as 0) and runs what is due.
  // A call made from inside a running action is ignored.
  void Advance(double realDeltaSeconds);
  void Clear();

  double Now() const { return now_; }
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  struct Entry {
    double due;
    std::uint64_t order;
    Action action;
  };
  std::vector<Entry> pending_;
  std::vector<Entry> firing_;  // kept between advances so an idle frame allocates nothing
  double now_ = 0.0;
  std::uint64_t nextOrder_ = 0;
  bool advancing_ = false;
};

}  // namespace engine::services
