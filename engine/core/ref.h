#pragma once
// Safe references between scene objects and components. A Ref reads as absent (nullptr) once its
// target has been removed, instead of dangling.
//
// Every object and component holds a life slot: a counter in a table of slots that are never freed.
// A Ref keeps its target's slot and the count it read; removing the target moves the count on, so
// every Ref made before reads as absent, and the slot serves the next object made. Making an object
// or a Ref allocates nothing (the table grows by a block of slots when more objects live at once
// than ever before), and copying a Ref is copying three words.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/trackable_storage.h"

namespace engine {

namespace life_slots {

struct Slot {
  // Moved on when the slot's holder goes. Written only by the thread that removes the holder;
  // atomic so that a Ref read on another thread is no data race.
  std::atomic<std::uint64_t> generation{0};
};

// A free slot of the calling thread's list (a new block of slots when it is empty).
Slot* Take();
// The holder is gone: its Refs read as absent from now on, and the slot is free again.
void GiveBack(Slot* slot) noexcept;

}  // namespace life_slots

// What a Ref keeps to tell whether its target still lives.
struct LifeStamp {
  const life_slots::Slot* slot = nullptr;
  std::uint64_t generation = 0;
  bool Live() const {
    return slot != nullptr && slot->generation.load(std::memory_order_relaxed) == generation;
  }
};

// Base of everything a Ref can point at.
class Trackable {
 public:
  Trackable() : slot_(life_slots::Take()) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { life_slots::GiveBack(slot_); }

  static void* operator new(std::size_t size) { return trackable_storage::Take(size); }
  static void operator delete(void* storage, std::size_t size) noexcept {
    trackable_storage::GiveBack(storage, size);
  }

  LifeStamp Token() const { return {slot_, slot_->generation.load(std::memory_order_relaxed)}; }

 private:
  life_slots::Slot* slot_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : stamp_(target ? target->Token() : LifeStamp{}), ptr_(target) {}
  Ref(T& target) : Ref(&target) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return ptr_ != nullptr && stamp_.Live() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    stamp_ = {};
    ptr_ = nullptr;
  }

 private:
  LifeStamp stamp_;
  T* ptr_ = nullptr;
};

}  // namespace engine
