/*
 * Turns a recording's per-frame changes back into poses. Rewind sets up two states for each track,
 * at_ for the current frame and ahead_ for the next; AdvanceTo steps both forward until the time
 * lies between them and sets blend_, and Read mixes the two. Decoding ends in DecodeTracks, which
 * adds changes onto the state it is given, so frames must be applied in order and once each. Prime
 * does the first two frames early, in slices, and Rewind copies them once they are complete.
 */
#include "engine/replay/replay_reader.h"

#include <algorithm>

#include "engine/replay/pose_codec.h"

namespace engine {
namespace {
// Grid counts stay within ±2^30, but a change between two of them may not fit in 32 bits.
std::int32_t Add(std::int32_t count, std::int64_t change) {
  // The sum is made in 64 bits: going from -2^30 to 2^30 is a change of 2^31, one more than a
  // 32-bit integer holds.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(count) + change);
}
}  // namespace

void ReplayReader::Rewind(const ReplayRecording& recording) {
  recording_ = &recording;
  frame_ = 0;
  time_ = 0;
  blend_ = 0;
  const std::size_t frames = recording.frames().size();
  // A recording of one frame needs only that one primed. With more, a second frame decoded only in
  // part does not count, and both are decoded afresh below.
  const bool primed = primedRecording_ == &recording && primedFrames_ >= std::min<std::size_t>(frames, 2);
  if (primed && frames > 0) {
    StartFrom(recording, primedFirst_, at_);
    StartFrom(recording, frames > 1 ? primedSecond_ : primedFirst_, ahead_);
    return;
  }
  at_.assign(recording.trackCount(), State{});
  if (recording.empty()) {
    ahead_ = at_;
    return;
  }
  Decode(recording, 0, at_);
  // The second frame holds changes from the first, so it is decoded on top of a copy. With a
  // single frame the two states stay equal.
  ahead_ = at_;
  if (frames > 1) Decode(recording, 1, ahead_);
}

void ReplayReader::StartFrom(const ReplayRecording& recording, const std::vector<State>& primed,
                             std::vector<State>& into) {
  into.resize(recording.trackCount());
  // Tracks added after the primed frame was written were not yet created in it.
  std::copy(primed.begin(), primed.end(), into.begin());
  std::fill(into.begin() + static_cast<std::ptrdiff_t>(primed.size()), into.end(), State{});
}

void ReplayReader::Prime(const ReplayRecording& recording, std::size_t tracksAtMost) {
  if (primedRecording_ != &recording) {
    primedRecording_ = &recording;
    Forget();
  }
  if (primedFrames_ >= 2 || primedFrames_ >= recording.frames().size()) return;
  const std::size_t frame = primedFrames_;
  const std::size_t tracks = recording.frames()[frame].trackCount;
  std::vector<State>& into = frame == 0 ? primedFirst_ : primedSecond_;
  const std::uint8_t* mask = recording.FrameBytes(frame);
  if (primeTrack_ == 0) {
    if (frame == 0) {
      into.assign(tracks, State{});
    } else {
      into.resize(tracks);
      std::copy(primedFirst_.begin(), primedFirst_.end(), into.begin());
      std::fill(into.begin() + static_cast<std::ptrdiff_t>(primedFirst_.size()), into.end(), State{});
    }
    // The tracks' data follows the mask, which has one bit a track rounded up to whole bytes: 12
    // tracks take 2.
    primeCursor_ = mask + (tracks + 7) / 8;
  }
  // Taking the minimum before adding keeps the default limit, the largest size_t, from wrapping
  // around. At 256 a call, 600 tracks end at 256, 512 and 600.
  const std::size_t end = primeTrack_ + std::min(tracksAtMost, tracks - primeTrack_);
  primeCursor_ = DecodeTracks(mask, primeCursor_, primeTrack_, end, into);
  primeTrack_ = end;
  if (end == tracks) {
    ++primedFrames_;
    primeTrack_ = 0;
  }
}

void ReplayReader::AdvanceTo(float time) {
  if (recording_ == nullptr || recording_->empty()) return;
  const auto& frames = recording_->frames();
  if (time < time_) Rewind(*recording_);
  time_ = time;
  // One call may pass several frames, and each is still decoded because later changes build on it.
  // ahead_ already holds the frame being entered, so it is copied to at_ before the following
  // frame's changes go onto it.
  while (frame_ + 1 < frames.size() && frames[frame_ + 1].time <= time + kReplayTimeSlack) {
    ++frame_;
    std::copy(ahead_.begin(), ahead_.end(), at_.begin());
    if (frame_ + 1 < frames.size()) Decode(*recording_, frame_ + 1, ahead_);
  }
  if (frame_ + 1 < frames.size()) {
    const float span = frames[frame_ + 1].time - frames[frame_].time;
    // Frames at 1.0 and 1.5 give 0.5 at time 1.25. The slack can enter a frame just before its
    // time, where the clamp turns a negative fraction into 0.
    blend_ = span > 0 ? Clamp01((time - frames[frame_].time) / span) : 0.0f;
  } else {
    blend_ = 0;
  }
}

bool ReplayReader::atEnd() const {
  return recording_ == nullptr || recording_->empty() ||
         time_ + kReplayTimeSlack >= recording_->frames().back().time;
}

TrackPhase ReplayReader::Read(std::size_t track, ReplayPose& out) const {
  if (track >= at_.size() || !at_[track].born) return TrackPhase::NotYetCreated;
  const State& at = at_[track];
  if (at.ended) return TrackPhase::Ended;
  const Vec3 position{FromReplayGrid(at.position[0], kReplayPositionStep),
                      FromReplayGrid(at.position[1], kReplayPositionStep),
                      FromReplayGrid(at.position[2], kReplayPositionStep)};
  const Vec3 scale{FromReplayGrid(at.scale[0], kReplayScaleStep),
                   FromReplayGrid(at.scale[1], kReplayScaleStep),
                   FromReplayGrid(at.scale[2], kReplayScaleStep)};
  out.position = position;
  out.rotation = at.rotation;
  out.scale = scale;
  out.active = at.active;
  const State& next = ahead_[track];
  // A track that ends in the next frame has no new pose there to blend towards, so it holds its
  // last one.
  if (blend_ > 0 && next.born && !next.ended) {
    const Vec3 nextPosition{FromReplayGrid(next.position[0], kReplayPositionStep),
                            FromReplayGrid(next.position[1], kReplayPositionStep),
                            FromReplayGrid(next.position[2], kReplayPositionStep)};
    const Vec3 nextScale{FromReplayGrid(next.scale[0], kReplayScaleStep),
                         FromReplayGrid(next.scale[1], kReplayScaleStep),
                         FromReplayGrid(next.scale[2], kReplayScaleStep)};
    out.position = LerpUnclamped(position, nextPosition, blend_);
    out.rotation = Slerp(at.rotation, next.rotation, blend_);
    out.scale = LerpUnclamped(scale, nextScale, blend_);
  }
  return TrackPhase::Present;
}

void ReplayReader::Decode(const ReplayRecording& recording, std::size_t frame, std::vector<State>& into) {
  const std::size_t tracks = recording.frames()[frame].trackCount;
  const std::uint8_t* mask = recording.FrameBytes(frame);
  DecodeTracks(mask, mask + (tracks + 7) / 8, 0, tracks, into);
}

const std::uint8_t* ReplayReader::DecodeTracks(const std::uint8_t* mask, const std::uint8_t* cursor,
                                               std::size_t from, std::size_t to, std::vector<State>& into) {
  using namespace replay_flags;
  for (std::size_t track = from; track < to; ++track) {
    // A clear bit means no bytes in the stream: the track keeps its state and the cursor stays.
    // Track 10 is bit 2 of byte 1.
    if ((mask[track / 8] & (1u << (track % 8))) == 0) continue;
    State& state = into[track];
    const std::uint8_t flags = *cursor++;
    state.born = true;
    state.ended = (flags & kEnded) != 0;
    // An end is its flag byte alone. Position and scale are kept, so later changes to a track that
    // comes back add onto them.
    if (state.ended) continue;
    for (int axis = 0; axis < 3; ++axis) {
      if (flags & (kPositionX << axis)) state.position[axis] = Add(state.position[axis], ReadVarint(cursor));
    }
    if (flags & kRotation) state.rotation = UnpackRotation(ReadPackedRotation(cursor));
    if (flags & kScale) {
      for (int axis = 0; axis < 3; ++axis) state.scale[axis] = Add(state.scale[axis], ReadVarint(cursor));
    }
    state.active = (flags & kActive) != 0;
  }
  return cursor;
}

}  // namespace engine
