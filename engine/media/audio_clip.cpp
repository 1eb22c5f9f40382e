/*
 * Builds sound clips from decoded samples and loads them from WAV files.
 */
#include "engine/media/audio_clip.h"

#include "engine/media/media_files.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), data_(std::move(samples)) {
  // Counts frames, not single samples: 88200 stereo samples at 44100 Hz last 1 second. The
  // `this->` is needed because the parameter hides the method.
  length_ = sampleRate_ > 0 ? static_cast<float>(static_cast<double>(this->samples()) / sampleRate_) : 0.0f;
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file, std::string name) {
  if (name.empty()) name = file.filename().string();
  return std::make_shared<AudioClip>(DecodeWav(media_detail::ReadMediaFile(file, name, "audio clip"), name));
}

}  // namespace engine
