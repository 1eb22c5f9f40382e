#pragma once
// The bullet's kill-cam twin, added by BulletController::OnPlayBack with what the replay needs. At the
// start of the replay it shows the bullet's trail and light again; as the replayed bullet passes
// through the enemies' and the boss's twins it sets off their replay reactions with the replay
// impact sound. Every replayed hit pushes along the direction of the last live hit. Obstacles do
// nothing in the replay.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"

namespace Torvex {

class BulletControllerPlayBack : public engine::Component {
 public:
  engine::Vec3 dir{};  // push direction of the last live hit
  float pushForce = 0;
  engine::Ref<engine::GameObject> trailSkinParent;
  float bossDamage = 0;
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> replayImpact;

  static void Reflect(engine::TypeBuilder<BulletControllerPlayBack>& t);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void PlayReplayImpact();
};

}  // namespace Torvex
