#pragma once
// Appends frames to a ReplayRecording, writing only what changed since each track's previous sample.
//
// Per frame: BeginFrame(time), then Write or End for tracks in ascending order (each at most once).
// Changes are measured on the stored grid, so movement below the grid step costs nothing and
// quantisation errors never add up over a long shot.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/replay/replay_recording.h"

namespace engine {

class ReplayWriter {
 public:
  explicit ReplayWriter(ReplayRecording& recording) : recording_(recording) {}

  // Empties the recording; its memory is kept for the next one.
  void Clear();
  // Room for what a shot is expected to write; a much larger reservation kept from an earlier shot is
  // given back. Beyond it the recording adds blocks of a fifth of what it holds.
  void Reserve(std::size_t frames, std::size_t bytes);
  // A new track, sampled from the next frame on.
  std::size_t AddTrack();

  void BeginFrame(float time);
  void Write(std::size_t track, const ReplayPose& pose);
  // `tracks` more were recorded in this frame standing as their last samples left them: the same
  // frame as Writing each of them again, at no cost.
  void Standing(std::size_t tracks) {
    if (inFrame_) recording_.objectFrames_ += tracks;
  }
  // The track has no samples after this frame, until it is written again.
  void End(std::size_t track);

 private:
  struct Last {
    ReplayPose raw;  // as given: an object that did not move is not quantised again
    std::int32_t position[3] = {0, 0, 0};
    std::int32_t scale[3] = {0, 0, 0};
    std::uint64_t rotation = 0;
    bool active = false;
    bool born = false;
    bool ended = false;
  };
  void Mark(std::size_t track, std::uint8_t flags);
  std::vector<std::uint8_t>& Block() { return recording_.blocks_[recording_.current_]; }
  // Makes the current block one with room for `bytes` more.
  void RoomFor(std::size_t bytes);

  ReplayRecording& recording_;
  std::vector<Last> last_;
  std::size_t maskOffset_ = 0;
  std::size_t firstBlockBytes_ = 4096;
  bool inFrame_ = false;
};

}  // namespace engine
