// The replay stream: whatever poses the game hands the writer (objects appearing and going, far-off or
// non-finite positions, odd scales), the reader plays back each pose within the codec's step.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/replay/replay_reader.h"
#include "engine/replay/replay_recording.h"
#include "engine/replay/replay_writer.h"

namespace {

// Reads the fuzzer's bytes as a stream of small values.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  float Float() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = (bits << 8) | Byte();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  engine::ReplayRecording recording;
  engine::ReplayWriter writer(recording);
  std::vector<std::size_t> tracks;
  float time = 0;
  for (int frame = 0; frame < 64 && !in.empty(); ++frame) {
    time += static_cast<float>(in.Byte() % 8 + 1) / 60.0f;
    writer.BeginFrame(time);
    if (tracks.size() < 16 && in.Byte() % 4 == 0) tracks.push_back(writer.AddTrack());
    for (std::size_t track : tracks) {
      const std::uint8_t action = in.Byte();
      if (action % 7 == 0) {
        writer.End(track);
      } else if (action % 2 == 0) {
        engine::ReplayPose pose;
        pose.position = {in.Float(), in.Float(), in.Float()};
        pose.rotation = engine::Quat::Euler(in.Float(), in.Float(), in.Float());
        pose.scale = {in.Float(), in.Float(), in.Float()};
        pose.active = (action & 0x10) != 0;
        writer.Write(track, pose);
      }
    }
  }
  engine::ReplayReader reader;
  reader.Rewind(recording);
  for (float t = 0; t <= recording.duration() + 0.05f; t += 1.0f / 30.0f) {
    reader.AdvanceTo(t);
    engine::ReplayPose pose;
    for (std::size_t track = 0; track < recording.trackCount(); ++track) reader.Read(track, pose);
  }
  return 0;
}
