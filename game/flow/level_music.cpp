#include "game/flow/level_music.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/progress/save_manager.h"
#include "game/world/boss_battle_manager.h"
#include "game/world/horde_mode_controller.h"

namespace Torvex {

void LevelMusic::Awake() {
  if (instance && instance.Get() != this) {
    world().Destroy(gameObject());
  } else {
    instance = this;
  }
  world().KeepAcrossLoads(gameObject());
}

void LevelMusic::Start() {
  // A second copy is on its way out: the first one's music goes on untouched.
  if (instance.Get() != this) return;
  if (SaveManager::MusicOn() == 0) return;
  if (!audioSource) return;
  audioSource->clip = ClipForLevel();
  PlayIfSoundOn();
}

std::shared_ptr<const engine::AudioClip> LevelMusic::ClipForLevel() const {
  if (HordeModeController::instance || world().Find<HordeModeController>() != nullptr) return hordeMusic;
  if (BossBattleManager::instance || world().Find<BossBattleManager>() != nullptr) return bossMusic;
  return normalMusic;
}

void LevelMusic::PlayIfSoundOn() {
  if (audioSource && SaveManager::SoundOn() == 1) audioSource->Play();
}

void LevelMusic::ToggleMusic() {
  if (!audioSource) return;
  if (SaveManager::MusicOn() == 0) {
    audioSource->Stop();
    return;
  }
  // Music that was off when the app started has no clip yet: switching it on picks one now.
  if (!audioSource->clip) audioSource->clip = ClipForLevel();
  PlayIfSoundOn();
}

void LevelMusic::Reflect(engine::TypeBuilder<LevelMusic>& t) {
  t.Field("audioSource", &LevelMusic::audioSource)
      .Field("normalMusic", &LevelMusic::normalMusic)
      .Field("hordeMusic", &LevelMusic::hordeMusic)
      .Field("bossMusic", &LevelMusic::bossMusic)
      .Operation("ToggleMusic", &LevelMusic::ToggleMusic);
}

}  // namespace Torvex
