#pragma once
// Timed sequences: C++20 coroutines that a component starts and the world resumes after their waits.
//
//   engine::Sequence Blink() {
//     co_await engine::WaitSeconds{0.25f};      // scaled time
//     co_await engine::WaitRealSeconds{1.0f};   // real time, unaffected by slow motion
//     co_await engine::WaitFrame{};
//     co_await engine::WaitUntil{[this] { return done; }};
//     co_await OtherSequence();                 // runs a nested sequence to its end
//   }
//
// A sequence runs at once up to its first wait when started. Every wait lasts at least until the next
// frame, except WaitEndOfFrame, which resumes at the end of the current frame. Waiting costs no heap
// allocation: the wait lives in the coroutine frame, which is taken when the sequence starts and
// given back when it ends or is stopped, for the next sequence to reuse (sequence_frames.h).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/sequence_frames.h"

namespace engine {

struct SequenceState;

struct WaitFrame {};
struct WaitEndOfFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

enum class WaitKind : std::uint8_t { None, Frame, EndOfFrame, ScaledTime, RealTime, Until, While };

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  template <typename Wait>
  struct WaitAwaiter {
    Wait wait;
    SequenceState* state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
  };

  // Owns the nested frame while the parent waits on it, so stopping the parent frees both.
  struct NestedAwaiter;

  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;

    static void* operator new(std::size_t size) { return sequence_frames::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      sequence_frames::GiveBack(frame, size);
    }

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }

    WaitAwaiter<WaitFrame> await_transform(WaitFrame w) { return {w, state}; }
    WaitAwaiter<WaitEndOfFrame> await_transform(WaitEndOfFrame w) { return {w, state}; }
    WaitAwaiter<WaitSeconds> await_transform(WaitSeconds w) { return {w, state}; }
    WaitAwaiter<WaitRealSeconds> await_transform(WaitRealSeconds w) { return {w, state}; }
    WaitAwaiter<WaitUntil> await_transform(WaitUntil w) { return {std::move(w), state}; }
    WaitAwaiter<WaitWhile> await_transform(WaitWhile w) { return {std::move(w), state}; }
    NestedAwaiter await_transform(Sequence&& nested);
    NestedAwaiter await_transform(Sequence& nested);
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Sequence::NestedAwaiter {
  Sequence child;
  bool await_ready() const noexcept { return child.Done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}
};
inline Sequence::NestedAwaiter Sequence::promise_type::await_transform(Sequence&& nested) {
  return {std::move(nested)};
}
inline Sequence::NestedAwaiter Sequence::promise_type::await_transform(Sequence& nested) {
  return {std::move(nested)};
}

class SequenceScheduler;

// What the scheduler keeps per running sequence.
struct SequenceState {
  std::uint64_t id = 0;
  const void* owner = nullptr;  // the component that started it
  std::string name;
  Sequence root;
  std::coroutine_handle<> current;  // the innermost frame, the one to resume
  const std::function<bool()>* condition = nullptr;
  double until = 0;
  std::int64_t earliestFrame = 0;
  WaitKind wait = WaitKind::None;
  bool running = false;
  bool stopped = false;
  bool finished = false;
  SequenceScheduler* scheduler = nullptr;
};

// Identifies one started sequence; stays harmless after the sequence has ended.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

}  // namespace engine
