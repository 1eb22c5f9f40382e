#pragma once
// A sound: decoded samples of a WAV file, kept as floats in −1…1 for the desktop mixer.
// Content refers to one as {"clip": "audio/slowmo_fire.wav"}; a component holds it in a field of type
// std::shared_ptr<const AudioClip>. Every reference to the same file shares one clip.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr std::string_view kResourceKind = "clip";

  // `samples` are interleaved frames (left, right, left, ... for stereo).
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  // The content path ("audio/slowmo_fire.wav"), or the file name for a clip loaded from elsewhere.
  const std::string& name() const { return name_; }
  const std::string& ResourceName() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int frequency() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Sample frames per channel.
  std::size_t samples() const {
    return channels_ > 0 ? data_.size() / static_cast<std::size_t>(channels_) : 0;
  }
  const std::vector<float>& data() const { return data_; }
  // Seconds.
  float length() const { return length_; }

 private:
  std::string name_;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::vector<float> data_;
  float length_ = 0;
};

// Decodes a WAV file's bytes: PCM 8-bit (unsigned) or 16-bit (signed), or 32-bit IEEE float; mono or
// stereo. Anything else — not a RIFF/WAVE file, another sample format, a file cut short — is a
// ContentError whose file is `label`.
AudioClip DecodeWav(std::string_view bytes, const std::string& label);

// Reads and decodes `file`. `name` becomes the clip's name (default: the file name). A missing or
// unreadable file is a ContentError too.
std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file, std::string name = {});

}  // namespace engine
