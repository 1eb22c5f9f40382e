#pragma once
// The components one frame call (FixedUpdate, Update or LateUpdate) is made on, in creation order.
//
// The world keeps one list per call, of the components that are started, enabled and active, not
// removed, and of a type that has the call, so a frame walks those alone: a horde level holds about
// 29000 components, of which some 300 update. Components join and leave as they start, are switched
// on or off and are removed, also in the middle of a walk, with the same outcome as a walk over every
// component checking each one when it is reached: one that joins ahead of the component being called
// is called later in the same walk, one that joins behind it is not, and one that leaves is not called
// again. Leaving leaves a hole and joining waits beside the list; both are settled before the next
// walk, so the list never moves while it is walked.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class FrameCallList {
 public:
  // Room for `count` members, made while a level loads so that no frame grows the list.
  void Reserve(std::size_t count);
  // `order` is the component's place in creation order: unique, and the same while it lives.
  void Join(std::uint64_t order, Component& component);
  void Leave(std::uint64_t order, const Component& component);
  std::size_t size() const { return entries_.size() - holes_ + joining_.size(); }

  // Calls `call(component)` on each member in creation order, including those that join ahead of the
  // walk while it runs.
  template <typename Call>
  void Walk(Call&& call) {
    Settle();
    walking_ = true;
    passed_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry entry = entries_[i];
      if (!joining_.empty()) CallJoinersBefore(entry.order, call);
      if (entry.component == nullptr) continue;
      passed_ = entry.order;
      call(*entry.component);
    }
    if (!joining_.empty()) CallJoinersBefore(~std::uint64_t{0}, call);
    walking_ = false;
  }

 private:
  struct Entry {
    std::uint64_t order = 0;
    Component* component = nullptr;  // nullptr: left since the list was settled
  };
  // Closes the holes and merges the joiners in.
  void Settle();
  // The joiners ahead of the walk and before `limit`, in creation order (joining during a walk is
  // rare: a component switched on by another's call).
  template <typename Call>
  void CallJoinersBefore(std::uint64_t limit, Call& call) {
    for (;;) {
      Entry* next = nullptr;
      for (Entry& e : joining_) {
        if (e.component != nullptr && e.order > passed_ && e.order < limit &&
            (!next || e.order < next->order))
          next = &e;
      }
      if (next == nullptr) return;
      passed_ = next->order;
      Component& component = *next->component;  // the joiners may grow while it is called
      call(component);
    }
  }

  std::vector<Entry> entries_;  // by creation order
  std::vector<Entry> joining_;  // joined since the last settling, in any order
  std::size_t holes_ = 0;
  std::uint64_t passed_ = 0;  // the order of the member called last in the walk running now
  bool walking_ = false;
};

}  // namespace engine
