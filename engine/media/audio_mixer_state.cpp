/*
 * Keeps the list of sounds started in one world and turns it into snapshots for a mixer. Sources
 * add entries through Start and remove them by stopping; a sound that runs out is skipped by Alive
 * straight away and erased in FrameEnd. Positions are derived from unscaled time on each request
 * rather than stored.
 */
#include "engine/media/audio_mixer_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/media/audio_source.h"

namespace engine {

AudioMixerState& AudioMixerState::For(World& world) {
  if (auto* existing = world.GetModule<AudioMixerState>()) return *existing;
  return world.AddModule(std::make_unique<AudioMixerState>(world));
}

std::uint64_t AudioMixerState::Start(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                                     float volumeScale, bool oneShot) {
  Entry entry;
  // Ids start at 1, which leaves 0 free for AudioSource to mean no voice.
  entry.id = nextId_++;
  entry.source = &source;
  entry.clip = std::move(clip);
  entry.startTime = world_.time().unscaledTime;
  entry.volumeScale = volumeScale;
  // Fixed for the life of the voice; later changes to the source's pitch do not reach it.
  entry.pitch = std::max(source.pitch, 0.01f);
  entry.oneShot = oneShot;
  entries_.push_back(std::move(entry));
  return entries_.back().id;
}

void AudioMixerState::StopVoice(std::uint64_t id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void AudioMixerState::StopAll(const AudioSource& source) {
  // Also sweeps out entries whose source no longer exists.
  std::erase_if(entries_, [&source](const Entry& e) { return e.source.Get() == &source || !e.source; });
}

bool AudioMixerState::Alive(const Entry& entry) const {
  const AudioSource* source = entry.source.Get();
  if (source == nullptr || !entry.clip) return false;
  // A main voice lives only while its source still names it in voice_, so a restarted source
  // cannot keep two.
  if (!entry.oneShot) return source->voice_ == entry.id && source->isPlaying();
  // One-shots run on their own clock: a 3 second clip at pitch 2 ends after 1.5 seconds.
  return (world_.time().unscaledTime - entry.startTime) * entry.pitch < entry.clip->length();
}

void AudioMixerState::CollectVoices(std::vector<AudioVoice>& out) const {
  out.clear();
  const double now = world_.time().unscaledTime;
  for (const Entry& entry : entries_) {
    if (!Alive(entry)) continue;
    const AudioSource& source = *entry.source.Get();
    AudioVoice voice;
    voice.id = entry.id;
    voice.source = &source;
    voice.clip = entry.clip;
    voice.loop = !entry.oneShot && source.loop;
    voice.oneShot = entry.oneShot;
    voice.pitch = entry.pitch;
    voice.position = (now - entry.startTime) * entry.pitch;
    // Alive has already ruled out a looping clip of zero length, so the divisor is above zero. For
    // a 1 second clip, 2.5 becomes 0.5.
    if (voice.loop) voice.position = std::fmod(voice.position, static_cast<double>(entry.clip->length()));
    // Mute and volume are read live. The scale has no upper limit, so volume 0.8 with scale 2
    // gives 1.6.
    voice.volume =
        source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * std::max(entry.volumeScale, 0.0f);
    out.push_back(std::move(voice));
  }
}

std::size_t AudioMixerState::voiceCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [this](const Entry& e) { return Alive(e); }));
}

void AudioMixerState::FrameEnd(World&) {
  std::erase_if(entries_, [this](const Entry& e) { return !Alive(e); });
}

}  // namespace engine
