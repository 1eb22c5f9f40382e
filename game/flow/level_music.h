#pragma once
// The background music: one player for the whole run of the app (it sits in "GameStart" and keeps
// itself across scene loads; a second one removes itself without touching the music).
//
// When it first becomes active it picks the clip by the level present at that moment — horde music
// in a horde level, boss music in a boss level, else the normal music — and plays it when both the
// music and the sound switches are on. The settings screen calls ToggleMusic() after the music switch
// changed; the ads mute `audioSource` while an ad is shown.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"

namespace Torvex {

class LevelMusic : public engine::Component {
 public:
  static inline engine::Ref<LevelMusic> instance;

  // --- level design data ---
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> normalMusic;
  std::shared_ptr<const engine::AudioClip> hordeMusic;
  std::shared_ptr<const engine::AudioClip> bossMusic;

  // Follows the settings: stops when music is off; plays when music and sound are on.
  void ToggleMusic();

  static void Reflect(engine::TypeBuilder<LevelMusic>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The clip for the level present now: horde, else boss, else normal.
  std::shared_ptr<const engine::AudioClip> ClipForLevel() const;
  void PlayIfSoundOn();
};

}  // namespace Torvex
