#pragma once
// Plays clips on a scene object (content: {"type": "AudioSource", "clip": {"clip": "audio/x.wav"},
// "volume": 1, "loop": false, "playOnAwake": false, "enabled": true}).
//
// Playback runs in real time: a clip plays for its length in unscaled seconds (divided by `pitch`),
// whatever the time scale. Play() restarts the source's clip from the beginning; PlayOneShot() adds an
// overlapping voice that the source's Play/Stop do not restart, but Stop() silences it too. A source
// that is disabled, or whose object is inactive, does not play and stops when it is switched off;
// with `playOnAwake` it plays its clip each time it is switched on.
//
// Every clip that starts playing is a "sound" trace record ({"clip": path, "object": name}); the
// desktop mixer reads what is playing from AudioMixerState (audio_mixer_state.h).
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/media/audio_clip.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  // 0…1
  float pitch = 1;   // playback rate: 2 plays twice as fast (and an octave up)
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  // Starts `clip` from the beginning (nothing without a clip, or when the source is switched off).
  void Play();
  // Silences the source's clip and its one-shots.
  void Stop();
  // Plays `oneShot` once over whatever the source plays, at volume × `volumeScale`.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);

  // The source's clip is playing: from Play until its length has passed in real time (forever with
  // `loop`), or until Stop.
  bool isPlaying() const;
  // Seconds into the clip that is playing (wrapped for a loop); 0 when nothing plays. Content and
  // `inspect` call it "time".
  float playbackTime() const;
  // The clip Play started (the `clip` field may have changed since).
  const std::shared_ptr<const AudioClip>& playingClip() const { return playingClip_; }

  static void Reflect(TypeBuilder<AudioSource>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioMixerState;

  double elapsed() const;  // real seconds × pitch since Play

  std::shared_ptr<const AudioClip> playingClip_;
  double startTime_ = 0;  // the world's unscaled time at Play
  float playPitch_ = 1;   // `pitch` at Play
  std::uint64_t voice_ = 0;
  bool playing_ = false;
};

}  // namespace engine
