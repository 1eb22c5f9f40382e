/*
 * Keeps the started sequences in a list and resumes those whose waits are over. Starting runs a
 * sequence to its first wait; the two resume passes then walk the list, each handling its own
 * kinds of wait. Ended or stopped sequences are first marked and their frames destroyed, and their
 * states leave the list only when no pass is under way, because the passes walk it by index.
 */
#include "engine/core/sequence_scheduler.h"

#include <algorithm>

namespace engine {

SequenceScheduler::~SequenceScheduler() { Clear(); }

SequenceHandle SequenceScheduler::Start(const void* owner, std::string_view name, Sequence sequence) {
  // An empty or already ended sequence gets the zero id, which no started sequence has.
  if (!sequence.Valid() || sequence.Done()) return {};
  std::unique_ptr<SequenceState> state;
  if (spare_.empty()) {
    state = std::make_unique<SequenceState>();
  } else {
    state = std::move(spare_.back());
    spare_.pop_back();
    // Resetting the state would drop the name's buffer, so it is set aside and put back for reuse.
    std::string room = std::move(state->name);
    *state = SequenceState{};
    state->name = std::move(room);
  }
  state->id = nextId_++;
  state->owner = owner;
  state->name.assign(name);
  state->scheduler = this;
  state->root = std::move(sequence);
  // Must precede the first resume: each wait takes its state pointer from the promise.
  state->root.handle().promise().state = state.get();
  state->current = state->root.handle();
  SequenceState& ref = *state;
  states_.push_back(std::move(state));
  // Every state ever made fits in states_'s room; spare_ gets as much, so that ending a sequence
  // never grows it.
  if (spare_.capacity() < states_.capacity()) spare_.reserve(states_.capacity());
  Resume(ref);
  // A sequence that ends before its first wait still gets a nonzero handle, for which IsRunning is
  // false.
  SequenceHandle handle{ref.id};
  if (ref.finished || ref.stopped) Retire(ref);
  return handle;
}

// Runs the innermost frame until it next suspends or the root ends. The raised depth keeps the
// list from being compacted by whatever the sequence calls, and callers must check `finished` and
// `stopped` afterwards.
void SequenceScheduler::Resume(SequenceState& state) {
  state.wait = WaitKind::None;
  state.running = true;
  ++passDepth_;
  state.current.resume();
  --passDepth_;
  state.running = false;
}

// Frees an ended or stopped sequence. One that stops itself is only marked and runs on to its next
// wait, where the caller of Resume retires it again, this time with `running` cleared.
void SequenceScheduler::Retire(SequenceState& state) {
  if (state.running) {
    state.stopped = true;  // the frame is busy: freed when it next suspends
    return;
  }
  state.stopped = true;
  state.condition = nullptr;
  state.root = Sequence{};  // destroys the root frame and, through their awaiters, nested ones
  needsCompact_ = true;
  if (passDepth_ == 0) Compact();
}

void SequenceScheduler::Compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->stopped && !states_[i]->running) {
      spare_.push_back(std::move(states_[i]));
    } else if (kept != i) {
      // Closes the gaps in order: with A, stopped B and C, B goes to the spares and C moves to
      // slot 1.
      states_[kept++] = std::move(states_[i]);
    } else {
      ++kept;
    }
  }
  states_.resize(kept);
  needsCompact_ = false;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->id == handle.id && !states_[i]->stopped) {
      Retire(*states_[i]);
      return;
    }
  }
}

void SequenceScheduler::Stop(const void* owner, std::string_view name) {
  ++passDepth_;  // compact once at the end, not while walking the list
  for (std::size_t i = 0; i < states_.size(); ++i) {
    SequenceState& state = *states_[i];
    if (state.owner == owner && !state.stopped && state.name == name) Retire(state);
  }
  // Only the outermost level compacts, so a stop made from inside a pass does not shift the
  // entries that pass is still walking.
  if (--passDepth_ == 0 && needsCompact_) Compact();
}

void SequenceScheduler::StopAll(const void* owner) {
  ++passDepth_;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    SequenceState& state = *states_[i];
    if (state.owner == owner && !state.stopped) Retire(state);
  }
  if (--passDepth_ == 0 && needsCompact_) Compact();
}

// An ended sequence can stay listed until the next compaction, so its flags are tested as well as
// its id.
bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
  return std::any_of(states_.begin(), states_.end(), [&](const std::unique_ptr<SequenceState>& s) {
    return s->id == handle.id && !s->stopped && !s->finished;
  });
}

std::size_t SequenceScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(),
                                                [](const auto& s) { return !s->stopped && !s->finished; }));
}

std::size_t SequenceScheduler::RunningCount(const void* owner) const {
  return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(), [&](const auto& s) {
    return s->owner == owner && !s->stopped && !s->finished;
  }));
}

void SequenceScheduler::ResumeTimedWaits() {
  ++passDepth_;
  // By index: a resumed sequence may start others, which are appended and wait for a later frame.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    SequenceState& state = *states_[i];
    // A wait begun inside frame 10 carries 11 and is passed over here, so its condition is not
    // called in the frame it began.
    if (state.stopped || state.finished || state.earliestFrame > time_.frameCount) continue;
    bool ready = false;
    switch (state.wait) {
      case WaitKind::Frame:
        ready = true;
        break;
      case WaitKind::ScaledTime:
        ready = time_.time >= state.until;
        break;
      case WaitKind::RealTime:
        ready = time_.unscaledTime >= state.until;
        break;
      case WaitKind::Until:
        ready = (*state.condition)();
        break;
      case WaitKind::While:
        ready = !(*state.condition)();
        break;
      case WaitKind::None:
      case WaitKind::EndOfFrame:
        break;
    }
    if (!ready || state.stopped) continue;
    Resume(state);
    if (state.finished || state.stopped) Retire(state);
  }
  --passDepth_;
  if (passDepth_ == 0 && needsCompact_) Compact();
}

void SequenceScheduler::ResumeEndOfFrame() {
  // Set before resuming anything: an end-of-frame wait begun in this pass then counts from the
  // next frame, and a sequence started here is not resumed again by the same loop.
  endOfFrameFrame_ = time_.frameCount;
  ++passDepth_;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    SequenceState& state = *states_[i];
    if (state.stopped || state.finished || state.wait != WaitKind::EndOfFrame ||
        state.earliestFrame > time_.frameCount) {
      continue;
    }
    Resume(state);
    if (state.finished || state.stopped) Retire(state);
  }
  --passDepth_;
  if (passDepth_ == 0 && needsCompact_) Compact();
}

// Destroys the frames and drops the states without keeping them as spares. The id counter runs on,
// so a handle from before matches no later sequence.
void SequenceScheduler::Clear() {
  for (auto& state : states_) {
    state->stopped = true;
    state->root = Sequence{};
  }
  states_.clear();
}

}  // namespace engine
