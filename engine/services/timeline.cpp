#include "engine/services/timeline.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine::services {

void Timeline::After(double seconds, Action action) {
  const double delay = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
  pending_.push_back({now_ + delay, nextOrder_++, std::move(action)});
}

void Timeline::Advance(double realDeltaSeconds) {
  if (advancing_) return;
  if (std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0) now_ += realDeltaSeconds;
  auto isDue = [this](const Entry& entry) { return entry.due <= now_; };
  if (std::none_of(pending_.begin(), pending_.end(), isDue)) return;

  // Take the due entries out first: the actions may promise new ones. The sort restores the order
  // that the partition does not keep.
  firing_.clear();
  auto firstLater = std::partition(pending_.begin(), pending_.end(), isDue);
  std::move(pending_.begin(), firstLater, std::back_inserter(firing_));
  pending_.erase(pending_.begin(), firstLater);
  std::sort(firing_.begin(), firing_.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });

  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  };
  advancing_ = true;
  Guard guard{advancing_};
  for (auto& entry : firing_) entry.action();
  firing_.clear();
}

void Timeline::Clear() { pending_.clear(); }

}  // namespace engine::services
