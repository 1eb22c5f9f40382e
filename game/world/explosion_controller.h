#pragma once
// A barrel's (or a car's) explosion object: it sounds each time it is shown (the replay clip once the
// level is won) and throws every enemy it reaches up and away from its centre. How long it keeps
// killing is up to its collider (a ColliderLifeTime beside it, for example).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"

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

  // How many explosions are showing in any world (a pooled one switched off counts not): things that
  // look for one nearby every frame skip the search while there is none.
  static int existing() { return existing_; }

  static void Reflect(engine::TypeBuilder<ExplosionController>& t);

 protected:
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDisable() override { --existing_; }

 private:
  static inline int existing_ = 0;
};

}  // namespace Torvex
