#pragma once
// The shooter's kill-cam twin, added by PlayerController::OnPlayBack with what the replay needs. At
// the start of the replay it plays the replayed shot's sound, or, in a level won with the golden gun,
// fires the golden bullets anew (three times as fast and twice as often as in play) at the enemies'
// twins.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/scene/template.h"

namespace Torvex {

class PlayerControllerPlayBack : public engine::Component {
 public:
  // The replayed golden bullets: this much faster, this far apart in real seconds.
  static constexpr float kReplayGoldenSpeedFactor = 3.0f;
  static constexpr float kReplayGoldenInterval = 0.25f;

  std::shared_ptr<const engine::Template> muzzleFlash;
  std::shared_ptr<const engine::Template> goldenBullet;
  engine::Ref<engine::GameObject> goldenGunPoint;
  std::vector<engine::Ref<engine::GameObject>> enemies;  // the golden bullets' targets, in firing order
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> replayFire;

  // Starts ShootGoldenBullets.
  void GoldenExperience();

  static void Reflect(engine::TypeBuilder<PlayerControllerPlayBack>& t);

 protected:
  void Start() override;

 private:
  engine::Sequence ShootGoldenBullets();
  void PlayFire();
};

}  // namespace Torvex
