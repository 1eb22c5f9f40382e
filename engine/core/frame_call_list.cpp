#include "engine/core/frame_call_list.h"

namespace engine {
namespace {
// Joiners wait beside the list in room of this size at most; outside a walk a full waiting room is
// merged in at once.
constexpr std::size_t kJoiningRoom = 256;
}  // namespace

void FrameCallList::Reserve(std::size_t count) {
  if (count > entries_.capacity()) entries_.reserve(std::max(count, 2 * entries_.capacity()));
  const std::size_t joining = std::min(count, kJoiningRoom);
  if (joining > joining_.capacity()) joining_.reserve(joining);
}

void FrameCallList::Join(std::uint64_t order, Component& component) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                             [](const Entry& e, std::uint64_t o) { return e.order < o; });
  if (it != entries_.end() && it->order == order) {  // back in the hole it left
    if (it->component == nullptr) --holes_;
    it->component = &component;
    return;
  }
  if (!walking_ && !joining_.empty() && joining_.size() == joining_.capacity()) Settle();
  joining_.push_back({order, &component});
}

void FrameCallList::Leave(std::uint64_t order, const Component& component) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                             [](const Entry& e, std::uint64_t o) { return e.order < o; });
  if (it != entries_.end() && it->order == order && it->component == &component) {
    it->component = nullptr;
    ++holes_;
    return;
  }
  for (Entry& e : joining_) {
    if (e.component == &component) e.component = nullptr;
  }
}

void FrameCallList::Settle() {
  if (holes_ > 0) {
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
  }
  if (joining_.empty()) return;
  std::erase_if(joining_, [](const Entry& e) { return e.component == nullptr; });
  std::sort(joining_.begin(), joining_.end(),
            [](const Entry& a, const Entry& b) { return a.order < b.order; });
  // Merged from the back, in place: the joiners are newer than most members.
  std::size_t kept = entries_.size();
  std::size_t joined = joining_.size();
  entries_.resize(kept + joined);
  for (std::size_t out = kept + joined; joined > 0;) {
    if (kept > 0 && entries_[kept - 1].order > joining_[joined - 1].order) {
      entries_[--out] = entries_[--kept];
    } else {
      entries_[--out] = joining_[--joined];
    }
  }
  joining_.clear();
}

}  // namespace engine
