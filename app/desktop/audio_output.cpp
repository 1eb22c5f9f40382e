#include "app/desktop/audio_output.h"

#include <SDL.h>

namespace app::desktop {

std::unique_ptr<AudioOutput> AudioOutput::Open() {
  // Silence is the quiet default: nothing is logged, so a windowed run writes the same trace as a
  // headless one.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return nullptr;
  }
  // A driver that knows there are no devices is not asked to open one (ALSA would print its own
  // complaints on the terminal); -1 means it cannot tell, so it is tried.
  if (SDL_GetNumAudioDevices(0) == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &AudioOutput::Callback;
  // From here on the output owns the audio subsystem; the device starts paused, so the mixer's rate
  // is set before the first callback.
  std::unique_ptr<AudioOutput> output(new AudioOutput());
  want.userdata = output.get();
  SDL_AudioSpec have{};
  output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (output->device_ == 0) {
    return nullptr;
  }
  output->mixer_.SetOutputRate(have.freq);
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Update(const engine::AudioMixerState& state) {
  state.CollectVoices(voices_);
  mixer_.Submit(voices_);
}

void AudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  auto* output = static_cast<AudioOutput*>(self);
  const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  output->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace app::desktop
