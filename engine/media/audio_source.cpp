/*
 * Starts and stops the sounds of a scene object and tells where its main clip has got to. Play and
 * PlayOneShot register voices with the world's AudioMixerState, which asks back through isPlaying
 * whether the main voice still runs. That answer is computed from the start time and pitch, so a
 * clip ends as time passes while playing_ stays true. One-shots live only in the mixer state and
 * do not affect isPlaying.
 */
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/media/audio_mixer_state.h"
#include "engine/media/media_reflect.h"

namespace engine {
namespace {

// A pitch of 0 or below would never end.
constexpr float kMinPitch = 0.01f;

void TraceSound(const AudioClip& clip, const GameObject& object) {
  if (trace::Enabled()) trace::Emit("sound", {{"clip", clip.name()}, {"object", object.name()}});
}

}  // namespace

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  AudioMixerState& mixer = AudioMixerState::For(world());
  // Restarting replaces the main voice only; one-shots already sounding carry on.
  if (voice_ != 0) mixer.StopVoice(voice_);
  // Clip and pitch are copied, so changing the fields mid-play takes effect at the next Play.
  playingClip_ = clip;
  startTime_ = world().time().unscaledTime;
  // Uses the same floor as AudioMixerState::Start, so both work out the same position.
  playPitch_ = std::max(pitch, kMinPitch);
  playing_ = true;
  voice_ = mixer.Start(*this, playingClip_, 1, false);
  TraceSound(*playingClip_, gameObject());
}

// Ends this source's one-shots as well as its main voice.
void AudioSource::Stop() {
  playing_ = false;
  voice_ = 0;
  // Never adds the mixer state: a world being torn down has no use for a new one.
  if (auto* mixer = world().GetModule<AudioMixerState>()) mixer->StopAll(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  // Taken before the move empties `oneShot`; the mixer's entry keeps the clip alive for the trace.
  const AudioClip& played = *oneShot;
  AudioMixerState::For(world()).Start(*this, std::move(oneShot), volumeScale, true);
  TraceSound(played, gameObject());
}

// Seconds of clip consumed, not wrapped: 3 seconds at pitch 2 give 6.
double AudioSource::elapsed() const { return (world().time().unscaledTime - startTime_) * playPitch_; }

bool AudioSource::isPlaying() const {
  if (!playing_ || !playingClip_) return false;
  // `loop` is read live: switching it off 5 seconds into a 2 second clip ends the sound at once.
  // Refusing zero length loops also keeps a zero divisor out of playbackTime.
  return loop ? playingClip_->length() > 0 : elapsed() < playingClip_->length();
}

float AudioSource::playbackTime() const {
  if (!isPlaying()) return 0;
  const double t = elapsed();
  return static_cast<float>(loop ? std::fmod(t, static_cast<double>(playingClip_->length())) : t);
}

// Runs at each enabling, and OnDisable has stopped the sound by then, so the clip starts over.
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
      .Property("time", [](const AudioSource& s) { return s.playbackTime(); })
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
  media_detail::ReflectEnabled(t);
}

}  // namespace engine
