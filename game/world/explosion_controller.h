#pragma once
// A barrel's (or a car's) explosion object. What the kill-cam needs of it: its push and its sound,
// the replay clip once the level is won. Its live behaviour (sound when shown, the push on the
// enemies it reaches) comes with the props.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"

namespace Torvex {

class ExplosionController : public engine::Component {
 public:
  // --- level design data ---
  float pushbackForce = 0;
  engine::Ref<engine::AudioSource> audioSource;  // may be absent
  std::shared_ptr<const engine::AudioClip> explosionSlowMo;
  std::shared_ptr<const engine::AudioClip> explosionReplay;

  // The replay clip when the level is won (the kill-cam), else the slow-motion one; heard only with
  // the sound switched on.
  void PlaySound();

  // How many explosions exist in any world: things that look for one nearby every frame skip the
  // search while there is none.
  static int existing() { return existing_; }

  static void Reflect(engine::TypeBuilder<ExplosionController>& t);

 protected:
  void Awake() override { ++existing_; }
  void OnDestroy() override { --existing_; }

 private:
  static inline int existing_ = 0;
};

}  // namespace Torvex
