#include "app/desktop/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace app::desktop {

void VoiceMixer::Submit(const std::vector<engine::AudioVoice>& voices) {
  std::lock_guard lock(handover_);
  pending_ = voices;
  fresh_ = true;
}

VoiceMixer::Cursor* VoiceMixer::CursorFor(const engine::AudioVoice& voice) {
  Cursor* free = nullptr;
  for (Cursor& c : cursors_) {
    if (c.id == voice.id) return &c;
    if (c.id == 0 && free == nullptr) free = &c;
  }
  if (free == nullptr) return nullptr;
  *free = Cursor{voice.id, voice.position * voice.clip->sampleRate(), voice.position, false};
  return free;
}

void VoiceMixer::Mix(float* out, std::size_t frames) {
  {
    // Never wait for the game thread: an unlucky buffer mixes the previous snapshot.
    std::unique_lock lock(handover_, std::try_to_lock);
    if (lock.owns_lock() && fresh_) {
      active_.swap(pending_);
      fresh_ = false;
    }
  }
  std::fill(out, out + frames * 2, 0.0f);

  // Slots of voices that are gone are freed for new ones.
  for (Cursor& c : cursors_) {
    if (c.id == 0) continue;
    const bool present = std::any_of(active_.begin(), active_.end(),
                                     [&](const engine::AudioVoice& v) { return v.id == c.id; });
    if (!present) c = Cursor{};
  }
  for (const engine::AudioVoice& voice : active_) {
    if (!voice.clip || voice.clip->samples() == 0 || voice.clip->sampleRate() <= 0) continue;
    if (Cursor* cursor = CursorFor(voice)) MixVoice(voice, *cursor, out, frames);
  }
  Limit(out, frames);
}

void VoiceMixer::Limit(float* out, std::size_t frames) {
  float peak = 0;
  for (std::size_t i = 0; i < frames * 2; ++i) peak = std::max(peak, std::abs(out[i]));
  // Down at once when the mix would pass the ceiling, back up slowly: loud moments get quieter
  // instead of clipping, and the music does not pump.
  const float needed = peak > kCeiling ? kCeiling / peak : 1.0f;
  if (needed < gain_) {
    gain_ = needed;
  } else {
    gain_ = std::min(needed, gain_ + (1 - gain_) * kRelease);
  }
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] *= gain_;
}

void VoiceMixer::MixVoice(const engine::AudioVoice& voice, Cursor& cursor, float* out, std::size_t frames) {
  const engine::AudioClip& clip = *voice.clip;
  const double length = static_cast<double>(clip.samples());
  const double rate = clip.sampleRate();
  // A new snapshot position that disagrees with ours by more than a little: the game restarted or
  // moved the voice, follow it.
  if (voice.position != cursor.lastReported) {
    const double ours = cursor.frame / rate;
    double drift = std::abs(ours - voice.position);
    if (voice.loop) drift = std::min(drift, length / rate - drift);
    if (drift > kResyncSeconds) {
      cursor.frame = voice.position * rate;
      cursor.done = false;
    }
    cursor.lastReported = voice.position;
  }
  if (cursor.done || voice.volume <= 0) return;

  const double step = rate / outputRate_ * std::max(0.0f, voice.pitch);
  const int channels = clip.channels();
  const std::vector<float>& data = clip.data();
  const auto sample = [&](std::size_t frame, int channel) {
    return data[frame * static_cast<std::size_t>(channels) +
                static_cast<std::size_t>(std::min(channel, channels - 1))];
  };
  double pos = cursor.frame;
  for (std::size_t i = 0; i < frames; ++i) {
    if (pos >= length) {
      if (!voice.loop) {
        cursor.done = true;
        break;
      }
      pos = std::fmod(pos, length);
    }
    const auto f0 = static_cast<std::size_t>(pos);
    const std::size_t f1 = f0 + 1 < clip.samples() ? f0 + 1 : (voice.loop ? 0 : f0);
    const auto t = static_cast<float>(pos - static_cast<double>(f0));
    for (int ch = 0; ch < 2; ++ch) {
      const float a = sample(f0, ch);
      const float b = sample(f1, ch);
      out[i * 2 + static_cast<std::size_t>(ch)] += (a + (b - a) * t) * voice.volume;
    }
    pos += step;
  }
  cursor.frame = pos;
}

}  // namespace app::desktop
