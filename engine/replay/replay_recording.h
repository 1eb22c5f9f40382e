#pragma once
// One recorded shot: time-stamped frames over one byte stream, written by ReplayWriter and read back
// by ReplayReader.
//
// The bytes are kept in blocks that never move once made: a frame lies whole within one block, and a
// recording that outgrows its blocks adds one (of a fifth of what it holds, at least as large as the
// first) instead of copying what it wrote. Blocks are kept for the next recording.
//
// A frame holds one bit per track (set: the track has news in this frame), then, for each set bit in
// track order, one flags byte and what it announces:
//   bits 0–2  a position change on x, y, z follows (one varint each, see pose_codec.h)
//   bit 3     a packed rotation follows
//   bit 4     a scale change follows (three varints)
//   bit 5     the object's active flag (always carried)
//   bit 6     the track ends here (its object was removed or lost its marker); nothing else follows
// A track's first sample carries every field, as changes from zero, and so does the first one after
// an end (an object that got its marker back). An object that did not move costs
// only its bit; a frame where nothing moved costs its header and its bit field.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Playback times are differences of large real clocks: a frame played back at the moment it was
// recorded counts as reached even when the two differences round apart.
inline constexpr float kReplayTimeSlack = 1e-5f;

// Position and rotation in world space, scale local, active = the object's own active flag.
struct ReplayPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  bool active = true;
};

namespace replay_flags {
inline constexpr std::uint8_t kPositionX = 1 << 0;
inline constexpr std::uint8_t kPositionY = 1 << 1;
inline constexpr std::uint8_t kPositionZ = 1 << 2;
inline constexpr std::uint8_t kRotation = 1 << 3;
inline constexpr std::uint8_t kScale = 1 << 4;
inline constexpr std::uint8_t kActive = 1 << 5;
inline constexpr std::uint8_t kEnded = 1 << 6;
}  // namespace replay_flags

class ReplayRecording {
 public:
  struct Frame {
    float time = 0;  // real seconds since the recording began
    std::uint32_t block = 0;
    std::uint32_t offset = 0;      // within the block
    std::uint32_t trackCount = 0;  // tracks that existed when the frame was written
  };

  const std::vector<Frame>& frames() const { return frames_; }
  // The first byte of frame `index`.
  const std::uint8_t* FrameBytes(std::size_t index) const {
    const Frame& f = frames_[index];
    return blocks_[f.block].data() + f.offset;
  }
  std::size_t trackCount() const { return trackCount_; }
  bool empty() const { return frames_.empty(); }
  // Real seconds from the first sample to the last.
  float duration() const { return frames_.empty() ? 0.0f : frames_.back().time; }

  // Memory held by the samples (frame headers included), and how many object poses they describe.
  std::size_t byteSize() const {
    std::size_t bytes = frames_.size() * sizeof(Frame);
    for (const auto& block : blocks_) bytes += block.size();
    return bytes;
  }
  // What the recording's storage holds, written or not.
  std::size_t heldBytes() const {
    std::size_t bytes = frames_.capacity() * sizeof(Frame);
    for (const auto& block : blocks_) bytes += block.capacity();
    return bytes;
  }
  std::uint64_t objectFrames() const { return objectFrames_; }
  double bytesPerObjectFrame() const {
    return objectFrames_ == 0 ? 0.0 : static_cast<double>(byteSize()) / static_cast<double>(objectFrames_);
  }

 private:
  friend class ReplayWriter;

  std::vector<Frame> frames_;
  std::vector<std::vector<std::uint8_t>> blocks_;  // each filled up to its size, never beyond its capacity
  std::size_t current_ = 0;                        // the block written now
  std::size_t trackCount_ = 0;
  std::uint64_t objectFrames_ = 0;
};

}  // namespace engine
