#pragma once
// Directs the kill-cam once the camera has reached its start viewpoint (CameraController's
// `playbackPoint`): it rides beside the replayed bullet, cuts to a close side shot of each enemy the
// bullet is about to hit and slows the replay there, then cuts back to the bullet. It lets go when the
// camera's end animation begins. Sits on the camera rig; every number is level design data.
//
// `killPlaybackRate` below 1 slows the replay during a kill shot (the recording keeps seconds of flight
// after the last kill, so that costs only the tail before the end shot). The shipped rig keeps it at
// 1 for now: the kill-cam's shot twins are checked against the live shot in real seconds.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class EnemyControllerPlayBack;

class KillCamDirector final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> cameraObject;   // the object CameraController moves
  engine::Vec3 sideOffset{1.7f, 0.45f, -1.3f};    // beside the bullet: right, up, forward of its heading
  float lookAhead = 2.0f;                         // metres ahead of the bullet the camera looks at
  float followRate = 7;                           // per real second
  float killRadius = 4.0f;                        // metres: an enemy this close ahead gets its shot
  engine::Vec3 killShotOffset{3.0f, 0.8f, 0.2f};  // from the enemy, in the bullet's heading frame
  float killPlaybackRate = 1;  // replay speed during a kill shot; below 1 slows it (see below)
  float killHold = 0.45f;      // real seconds the shot stays after the kill
  float startDelay = 0.3f;     // replay seconds at the start viewpoint first

  static void Reflect(engine::TypeBuilder<KillCamDirector>& t);

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  enum class Shot { None, Follow, Kill };
  void Release();
  EnemyControllerPlayBack* NextVictim(engine::Vec3 bullet, engine::Vec3 heading) const;
  void Place(engine::Vec3 position, engine::Vec3 lookAt, bool cut);

  Shot shot = Shot::None;
  bool arrived = false;  // the camera reached the start viewpoint, and the end shot has not begun
  int killShots = 0;     // kills this replay cut to
  engine::Ref<EnemyControllerPlayBack> victim;
  float holdLeft = 0;  // real seconds the kill shot stays once its enemy is down
};

}  // namespace Torvex
