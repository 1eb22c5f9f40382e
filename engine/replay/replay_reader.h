#pragma once
// Reads a ReplayRecording forward in time and gives each track's pose at the current playback time,
// interpolated between the samples on either side (positions and scales blended linearly, rotations
// by slerp; the active flag is that of the sample at or before the time).
//
// The stream holds changes, so the reader keeps two decoded frames: the one at or before the time and
// the one after it. Moving forward decodes each frame once; moving back starts again from the first.
// The first two frames can be decoded while the recording is still written (Prime, a few hundred
// tracks a call): a rewind then copies them instead of decoding every track's first sample at the
// moment the replay begins.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/replay/replay_recording.h"

namespace engine {

enum class TrackPhase {
  NotYetCreated,  // the object had not been recorded yet at this time
  Present,
  Ended,  // the object was removed (or lost its marker, and has not got it back) before this time
};

class ReplayReader {
 public:
  // Starts at the first frame of `recording`, which must outlive the reader's use of it and must not
  // grow while it is read.
  void Rewind(const ReplayRecording& recording);
  void AdvanceTo(float time);
  // Decodes up to `tracksAtMost` more tracks of `recording`'s first two frames, of those written and
  // not decoded yet. What was decoded is kept until Forget, so the recording must only grow until then.
  void Prime(const ReplayRecording& recording, std::size_t tracksAtMost = static_cast<std::size_t>(-1));
  // The recording primed from is cleared or another one is read: what was decoded from it goes.
  void Forget() {
    primedFrames_ = 0;
    primeTrack_ = 0;
  }

  TrackPhase Read(std::size_t track, ReplayPose& out) const;
  // The track is present now and ended in the next frame: after this pose the object is left alone.
  bool EndsNext(std::size_t track) const {
    return track < at_.size() && at_[track].born && !at_[track].ended && ahead_[track].ended;
  }
  float time() const { return time_; }
  // The recorded frame at or before the time.
  std::size_t frameIndex() const { return frame_; }
  // The time is at or past the last frame.
  bool atEnd() const;

 private:
  struct State {
    std::int32_t position[3] = {0, 0, 0};
    std::int32_t scale[3] = {0, 0, 0};
    Quat rotation;
    bool active = false;
    bool born = false;
    bool ended = false;
  };
  static void Decode(const ReplayRecording& recording, std::size_t frame, std::vector<State>& into);
  // Decodes the tracks [from, to) of a frame, whose news begin at `cursor`: returns where the next
  // track's begin.
  static const std::uint8_t* DecodeTracks(const std::uint8_t* mask, const std::uint8_t* cursor,
                                          std::size_t from, std::size_t to, std::vector<State>& into);
  // `into` is every track of `recording` before its first frame, then `primed` over it.
  static void StartFrom(const ReplayRecording& recording, const std::vector<State>& primed,
                        std::vector<State>& into);

  const ReplayRecording* recording_ = nullptr;
  std::vector<State> at_;     // decoded up to frame_
  std::vector<State> ahead_;  // decoded up to frame_ + 1 (equal to at_ on the last frame)
  std::size_t frame_ = 0;
  float time_ = 0;
  float blend_ = 0;  // 0 at frame_, 1 at frame_ + 1
  const ReplayRecording* primedRecording_ = nullptr;
  std::size_t primedFrames_ = 0;  // 0–2
  std::size_t primeTrack_ = 0;    // the next track to decode of frame primedFrames_
  const std::uint8_t* primeCursor_ = nullptr;
  std::vector<State> primedFirst_;   // decoded up to the first frame
  std::vector<State> primedSecond_;  // up to the second
};

}  // namespace engine
