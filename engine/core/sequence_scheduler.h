#pragma once
// Runs the timed sequences of one world. The world resumes timed waits after Update and end-of-frame
// waits after rendering; components start and stop their sequences through it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace engine {

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Runs `sequence` at once up to its first wait. `name` may be empty.
  SequenceHandle Start(const void* owner, std::string_view name, Sequence sequence);
  void Stop(SequenceHandle handle);
  void Stop(const void* owner, std::string_view name);  // every sequence of `owner` started under `name`
  void StopAll(const void* owner);
  bool IsRunning(SequenceHandle handle) const;
  std::size_t RunningCount() const;
  std::size_t RunningCount(const void* owner) const;

  void ResumeTimedWaits();  // frame, scaled, real and condition waits
  void ResumeEndOfFrame();
  void Clear();  // stops everything

  const Time& time() const { return time_; }
  bool endOfFramePassDone() const { return endOfFrameFrame_ == time_.frameCount; }

 private:
  void Resume(SequenceState& state);
  void Retire(SequenceState& state);
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<SequenceState>> states_;
  // States of ended sequences, reused by the next ones started (with their names' room).
  std::vector<std::unique_ptr<SequenceState>> spare_;
  std::uint64_t nextId_ = 1;
  int passDepth_ = 0;
  bool needsCompact_ = false;
  std::int64_t endOfFrameFrame_ = -1;
};

}  // namespace engine
