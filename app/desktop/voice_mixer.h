#pragma once
// Mixes the world's playing voices (engine::AudioMixerState) into interleaved stereo floats.
//
// The game thread hands over a snapshot once per frame (Submit); the audio thread mixes from the last
// snapshot it took (Mix). Each voice keeps its own read position here, started from the voice's
// `position` the first time it is seen and re-synchronised when the game's idea of the position drifts
// too far (a restart, a long stall). Clips at another rate are resampled linearly; mono plays on both
// sides. A voice that is no longer in the snapshot falls silent. A limiter keeps the sum of the voices
// from clipping: it turns the whole mix down at once when it would pass the ceiling and back up
// slowly. Nothing is allocated on the audio
// thread once the voice lists have grown to the largest mix.
#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/media/audio_mixer_state.h"

namespace app::desktop {

class VoiceMixer {
 public:
  static constexpr std::size_t kMaxVoices = 64;  // beyond this the newest voices wait for a free slot
  static constexpr double kResyncSeconds = 0.15;
  static constexpr float kCeiling = 0.98f;  // the loudest sample a mix may reach
  static constexpr float kRelease = 0.08f;  // share of the way back to full gain per buffer

  explicit VoiceMixer(int outputRate = 48000) : outputRate_(outputRate) {}
  // Before mixing starts (the device may grant another rate than asked for).
  void SetOutputRate(int rate) { outputRate_ = rate > 0 ? rate : 48000; }

  // Game thread: what plays now (copied; the vector's storage is reused between frames).
  void Submit(const std::vector<engine::AudioVoice>& voices);
  // Audio thread: fills `frames` stereo frames (2 × frames floats).
  void Mix(float* out, std::size_t frames);

  int outputRate() const { return outputRate_; }

 private:
  struct Cursor {
    std::uint64_t id = 0;  // 0 = free
    double frame = 0;      // read position in the clip's sample frames
    double lastReported = -1;
    bool done = false;
  };
  Cursor* CursorFor(const engine::AudioVoice& voice);
  void MixVoice(const engine::AudioVoice& voice, Cursor& cursor, float* out, std::size_t frames);
  void Limit(float* out, std::size_t frames);

  int outputRate_;
  std::mutex handover_;
  std::vector<engine::AudioVoice> pending_;
  bool fresh_ = false;
  std::vector<engine::AudioVoice> active_;  // audio thread only
  std::array<Cursor, kMaxVoices> cursors_{};
  float gain_ = 1;  // the limiter's gain (audio thread only)
};

}  // namespace app::desktop
