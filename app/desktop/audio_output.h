#pragma once
// The sound card: an SDL2 audio device pulling stereo floats from a VoiceMixer on its own thread.
// Without an output device (a server, a container) the game plays silent: Open returns nullptr and
// nothing complains.
#include <memory>
#include <vector>

#include "app/desktop/voice_mixer.h"
#include "engine/media/audio_mixer_state.h"

namespace app::desktop {

class AudioOutput {
 public:
  static std::unique_ptr<AudioOutput> Open();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Once per frame, after the world's step: hands what plays now to the audio thread.
  void Update(const engine::AudioMixerState& state);
  int sampleRate() const { return mixer_.outputRate(); }

 private:
  AudioOutput() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);

  unsigned device_ = 0;
  VoiceMixer mixer_;
  std::vector<engine::AudioVoice> voices_;
};

}  // namespace app::desktop
