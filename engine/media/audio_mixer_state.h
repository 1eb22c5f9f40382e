#pragma once
// What is playing in a world, for the desktop mixer. The game thread calls CollectVoices once per
// frame and hands the snapshot to the audio thread; each voice keeps its id for its whole life, so the
// mixer can keep its own read position per voice and correct it by `position` when it drifts.
// Headless runs never mix anything; the list still tells tests what would be heard.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_module.h"
#include "engine/media/audio_clip.h"

namespace engine {

class AudioSource;
class World;

struct AudioVoice {
  std::uint64_t id = 0;
  const AudioSource* source = nullptr;  // valid until the next frame of the world
  std::shared_ptr<const AudioClip> clip;
  double position = 0;  // seconds into the clip (wrapped for a loop)
  float volume = 1;     // source volume × one-shot scale; 0 when muted
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
};

class AudioMixerState final : public WorldModule {
 public:
  // The world's state, added on first use.
  static AudioMixerState& For(World& world);
  // Room for this many voices at once from the start: the deaths of one shot each start a sound,
  // and a kill frame should not grow the list.
  static constexpr std::size_t kVoicesReserved = 32;
  explicit AudioMixerState(World& world) : world_(world) { entries_.reserve(kVoicesReserved); }

  // Fills `out` (cleared first; keep it between frames and nothing is allocated once it is big enough)
  // with every voice still playing.
  void CollectVoices(std::vector<AudioVoice>& out) const;
  std::size_t voiceCount() const;

  void FrameEnd(World& world) override;

 private:
  friend class AudioSource;
  struct Entry {
    std::uint64_t id = 0;
    Ref<AudioSource> source;
    std::shared_ptr<const AudioClip> clip;
    double startTime = 0;   // unscaled
    float volumeScale = 1;  // one-shots
    float pitch = 1;
    bool oneShot = false;
  };

  std::uint64_t Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                      bool oneShot);
  void StopVoice(std::uint64_t id);
  void StopAll(const AudioSource& source);
  bool Alive(const Entry& entry) const;

  World& world_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
