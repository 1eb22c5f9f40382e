/*
 * Ties coroutine frames to the scheduler through the sequence's shared state. A wait only records
 * its kind, its end condition and the earliest frame it may end in; the scheduler's passes read
 * that record and resume the innermost frame. Awaiting a nested sequence passes control straight
 * to the child, and the child's end passes it straight back.
 */
#include "engine/core/sequence.h"

#include "engine/core/sequence_scheduler.h"

namespace engine {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (promise.continuation) {
    // The parent's next wait is resumed through `current`, so it must stop naming the ended child
    // first.
    if (promise.state) promise.state->current = promise.continuation;
    return promise.continuation;
  }
  if (promise.state) promise.state->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::NestedAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& childPromise = child.handle().promise();
  // The child's waits copy this pointer when awaited, so it is set before the child runs.
  childPromise.state = parent.promise().state;
  childPromise.continuation = parent;
  if (childPromise.state) childPromise.state->current = child.handle();
  return child.handle();
}

namespace {
// The first frame a wait may end in: the next one. Between frames, the next frame is the one whose
// number frameCount already holds.
std::int64_t NextFrame(const Time& time) { return time.frameCount + (time.inFrame ? 1 : 0); }

void Arm(SequenceState* state, WaitKind kind) {
  state->wait = kind;
  state->condition = nullptr;
  state->earliestFrame = NextFrame(state->scheduler->time());
}
}  // namespace

template <>
void Sequence::WaitAwaiter<WaitFrame>::await_suspend(std::coroutine_handle<>) noexcept {
  Arm(state, WaitKind::Frame);
}
template <>
void Sequence::WaitAwaiter<WaitEndOfFrame>::await_suspend(std::coroutine_handle<>) noexcept {
  Arm(state, WaitKind::EndOfFrame);
  // Still this frame if its end-of-frame pass has not run yet.
  const Time& time = state->scheduler->time();
  // In frame 10 this gives 10 before the pass; a wait begun during the pass keeps 11.
  if (time.inFrame && !state->scheduler->endOfFramePassDone()) state->earliestFrame = time.frameCount;
}
template <>
void Sequence::WaitAwaiter<WaitSeconds>::await_suspend(std::coroutine_handle<>) noexcept {
  Arm(state, WaitKind::ScaledTime);
  state->until = state->scheduler->time().time + wait.seconds;
}
template <>
void Sequence::WaitAwaiter<WaitRealSeconds>::await_suspend(std::coroutine_handle<>) noexcept {
  Arm(state, WaitKind::RealTime);
  state->until = state->scheduler->time().unscaledTime + wait.seconds;
}
template <>
void Sequence::WaitAwaiter<WaitUntil>::await_suspend(std::coroutine_handle<>) noexcept {
  Arm(state, WaitKind::Until);
  // Points into the awaiter, which lives in the suspended frame, so it holds only while this wait
  // lasts.
  state->condition = &wait.condition;
}
template <>
void Sequence::WaitAwaiter<WaitWhile>::await_suspend(std::coroutine_handle<>) noexcept {
  Arm(state, WaitKind::While);
  state->condition = &wait.condition;
}

}  // namespace engine
