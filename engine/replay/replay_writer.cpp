/*
 * Packs poses into the recording's byte blocks, storing what differs from each track's last
 * written sample. BeginFrame sets aside worst-case room and a zeroed bit field, then Write and End
 * append to that same block, so it does not change in the middle of a frame. The state carried
 * between frames is last_, one entry per track. Clear and Reserve prepare a shot and belong before
 * its first track and frame.
 */
#include "engine/replay/replay_writer.h"

#include "engine/replay/pose_codec.h"

#include <algorithm>

namespace engine {

// Clearing the vectors keeps their capacity for the next shot. last_ and trackCount_ are reset
// together, because the number AddTrack returns has to index last_.
void ReplayWriter::Clear() {
  recording_.frames_.clear();
  for (auto& block : recording_.blocks_) block.clear();
  recording_.current_ = 0;
  recording_.trackCount_ = 0;
  recording_.objectFrames_ = 0;
  last_.clear();
  inFrame_ = false;
}

namespace {
// The most one track's sample takes: flags, three position varints, a rotation, three scale varints.
constexpr std::size_t kMaxTrackBytes = 1 + 3 * 5 + kPackedRotationBytes + 3 * 5;

// Grows by a quarter at a time, so what is held stays within a quarter of what is written.
template <typename T>
void MakeRoom(std::vector<T>& v, std::size_t extra) {
  const std::size_t needed = v.size() + extra;
  if (needed <= v.capacity()) return;
  // Small capacities gain nothing from the quarter (2 + 2/4 is 2), so the needed size wins there;
  // a full vector of 100 goes to 125.
  v.reserve(std::max(needed, v.capacity() + v.capacity() / 4));
}

// A reservation that is much larger than the next one needs is given back.
template <typename T>
void Fit(std::vector<T>& v, std::size_t wanted) {
  // With 1000 wanted, a capacity of 2064 is kept and 2065 is released. The swap discards the
  // elements as well.
  if (v.capacity() > 2 * wanted + 64) {
    std::vector<T>().swap(v);
  }
  v.reserve(wanted);
}
}  // namespace

void ReplayWriter::Reserve(std::size_t frames, std::size_t bytes) {
  Fit(recording_.frames_, frames);
  firstBlockBytes_ = std::max<std::size_t>(bytes, 4096);
  auto& blocks = recording_.blocks_;
  std::size_t held = 0;
  for (const auto& block : blocks) held += block.capacity();
  // With a first block of 4096 bytes, more than 73728 held bytes are released. Frames store block
  // numbers, so the recording must be empty by now.
  if (held > 2 * firstBlockBytes_ + 64 * 1024) blocks.clear();
  if (blocks.empty()) {
    blocks.emplace_back();
    blocks.back().reserve(firstBlockBytes_);
  }
  recording_.current_ = 0;
}

void ReplayWriter::RoomFor(std::size_t bytes) {
  auto& blocks = recording_.blocks_;
  if (blocks.empty()) {
    blocks.emplace_back();
    blocks.back().reserve(std::max(firstBlockBytes_, bytes));
  }
  std::size_t& current = recording_.current_;
  if (blocks[current].capacity() - blocks[current].size() >= bytes) return;
  // The next kept block, when it is empty and large enough; else a new one.
  if (current + 1 < blocks.size() && blocks[current + 1].empty() && blocks[current + 1].capacity() >= bytes) {
    ++current;
    return;
  }
  std::size_t held = 0;
  for (const auto& block : blocks) held += block.capacity();
  std::vector<std::uint8_t> block;
  // A recording already holding 1,000,000 bytes gets a block of 200,000, unless the request or the
  // first block's size is larger.
  block.reserve(std::max({bytes, firstBlockBytes_, held / 5}));
  // Kept blocks after the current one are empty (they wait for a longer shot): the new one goes first.
  blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(current + 1), std::move(block));
  ++current;
}

std::size_t ReplayWriter::AddTrack() {
  last_.emplace_back();
  return recording_.trackCount_++;
}

void ReplayWriter::BeginFrame(float time) {
  const auto trackCount = static_cast<std::uint32_t>(recording_.trackCount_);
  MakeRoom(recording_.frames_, 1);
  // Comes before Block() is taken, since RoomFor may move on to another block. Ten tracks need 2
  // bytes of bit field plus 10 times kMaxTrackBytes.
  RoomFor((trackCount + 7) / 8 + trackCount * kMaxTrackBytes);
  auto& bytes = Block();
  recording_.frames_.push_back({time, static_cast<std::uint32_t>(recording_.current_),
                                static_cast<std::uint32_t>(bytes.size()), trackCount});
  maskOffset_ = bytes.size();
  bytes.resize(bytes.size() + (trackCount + 7) / 8, 0);
  inFrame_ = true;
}

void ReplayWriter::Mark(std::size_t track, std::uint8_t flags) {
  auto& bytes = Block();
  // Track 10 sets bit 2 of the second mask byte. The flags go at the block's end, so tracks must
  // come in ascending order for bytes and bits to match.
  bytes[maskOffset_ + track / 8] |= static_cast<std::uint8_t>(1u << (track % 8));
  bytes.push_back(flags);
}

void ReplayWriter::Write(std::size_t track, const ReplayPose& pose) {
  // A track added after BeginFrame has no bit in this frame, so its sample is ignored until the
  // next one.
  if (!inFrame_ || track >= recording_.frames_.back().trackCount) return;
  Last& last = last_[track];
  if (last.ended) {  // recorded again: the first sample after the gap carries every field
    last.ended = false;
    last.born = false;
  }
  ++recording_.objectFrames_;

  std::int32_t position[3] = {last.position[0], last.position[1], last.position[2]};
  if (!last.born || !(pose.position == last.raw.position)) {
    position[0] = ToReplayGrid(pose.position.x, kReplayPositionStep);
    position[1] = ToReplayGrid(pose.position.y, kReplayPositionStep);
    position[2] = ToReplayGrid(pose.position.z, kReplayPositionStep);
  }
  std::int32_t scale[3] = {last.scale[0], last.scale[1], last.scale[2]};
  if (!last.born || !(pose.scale == last.raw.scale)) {
    scale[0] = ToReplayGrid(pose.scale.x, kReplayScaleStep);
    scale[1] = ToReplayGrid(pose.scale.y, kReplayScaleStep);
    scale[2] = ToReplayGrid(pose.scale.z, kReplayScaleStep);
  }
  const std::uint64_t rotation =
      last.born && pose.rotation == last.raw.rotation ? last.rotation : PackRotation(pose.rotation);
  last.raw = pose;

  using namespace replay_flags;
  std::uint8_t flags = pose.active ? kActive : 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (position[axis] != last.position[axis]) flags |= static_cast<std::uint8_t>(kPositionX << axis);
  }
  const bool scaleChanged =
      scale[0] != last.scale[0] || scale[1] != last.scale[1] || scale[2] != last.scale[2];
  if (scaleChanged || !last.born) flags |= kScale;
  if (rotation != last.rotation || !last.born) flags |= kRotation;
  // Also taken when the raw pose moved but landed on the same grid values; a flipped active flag
  // alone gets past this test.
  if (last.born && flags == (last.active ? kActive : 0)) return;  // unchanged: only the clear bit

  Mark(track, flags);
  auto& bytes = Block();
  for (int axis = 0; axis < 3; ++axis) {
    if (flags & (kPositionX << axis)) {
      // Widened first, because the difference can exceed 32 bits: from 2,000,000,000 to
      // -2,000,000,000 is -4,000,000,000.
      WriteVarint(bytes, static_cast<std::int64_t>(position[axis]) - last.position[axis]);
      last.position[axis] = position[axis];
    }
  }
  if (flags & kRotation) {
    WritePackedRotation(bytes, rotation);
    last.rotation = rotation;
  }
  if (flags & kScale) {
    for (int axis = 0; axis < 3; ++axis) {
      WriteVarint(bytes, static_cast<std::int64_t>(scale[axis]) - last.scale[axis]);
      last.scale[axis] = scale[axis];
    }
  }
  last.active = pose.active;
  last.born = true;
}

void ReplayWriter::End(std::size_t track) {
  if (!inFrame_ || track >= recording_.frames_.back().trackCount) return;
  Last& last = last_[track];
  if (last.ended) return;
  last.ended = true;
  Mark(track, replay_flags::kEnded);
}

}  // namespace engine
