#pragma once
// Directs the kill-cam once the camera has reached its start viewpoint (CameraController's
// `playbackPoint`): it rides beside the replayed bullet, cuts to a close side shot of each enemy the
// bullet is about to hit, then cuts back to the bullet. It lets go when the camera's end animation
// begins. Sits on the camera rig; every number is level design data.
//
// Slow-down: during the live shot it notes the recorded moment of every kill (each time the level's
// count of enemies left drops: an enemy, or an enemy's shot, destroyed). In the replay it sets the
// recorder's playback rate from how far the recorded moment played is from the nearest kill: 1 beyond
// `killSlowWindow` recorded seconds, `killPlaybackRate` within `killSlowWindow - killSlowEase`, eased in
// between. The world's time scale follows the same rate, so what the replay does not pose (a falling
// ragdoll, sparks, smoke) slows with it and the slow-motion look comes and goes with it. Only the pace
// changes: every recorded frame is still played and every kill happens at its recorded moment; the
// level flow waits for the replay to have played back. No slow-down when the
// golden gun fired: its replayed bullets fly anew in real time, not at the recorded moments.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace engine {
class ReplayRecorder;
}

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
  float killHold = 0.45f;                         // real seconds the shot stays after the kill
  float startDelay = 0.3f;                        // replay seconds at the start viewpoint first
  // Replay speed around a kill (1: no slow-down; kept at least kSlowestPlaybackRate, so a kill-cam
  // always ends) and the recorded seconds each side of a kill it covers, the outer `killSlowEase` of
  // them easing between full speed and the slow rate.
  float killPlaybackRate = 1;
  float killSlowWindow = 0.25f;
  float killSlowEase = 0.1f;

  static constexpr float kSlowestPlaybackRate = 0.05f;

  // The playback rate at recorded moment `t` of a replay whose kills fell at `kills` (recorded seconds).
  float PlaybackRateAt(float t, const std::vector<float>& kills) const;
  const std::vector<float>& killMoments() const { return killMoments_; }

  static void Reflect(engine::TypeBuilder<KillCamDirector>& t);

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  enum class Shot { None, Follow, Kill };
  void Release();
  void GatherTwins();
  void NoteKills(const engine::ReplayRecorder& recorder);
  bool SlowsDown() const;
  EnemyControllerPlayBack* NextVictim(engine::Vec3 bullet, engine::Vec3 heading) const;
  void Place(engine::Vec3 position, engine::Vec3 lookAt, bool cut);

  Shot shot = Shot::None;
  bool arrived = false;  // the camera reached the start viewpoint, and the end shot has not begun
  int killShots = 0;     // kills this replay cut to
  engine::Ref<EnemyControllerPlayBack> victim;
  float holdLeft = 0;               // real seconds the kill shot stays once its enemy is down
  std::vector<float> killMoments_;  // recorded seconds of the live shot's kills
  int enemiesLeft_ = -1;            // the level's count when last looked at while recording
  float lastRecorded_ = 0;          // the recording's length then: a shorter one is a new recording
  bool slowing_ = false;            // this replay's pace (and the world's) is the director's
  // The enemies' twins, looked up once when a replay begins (they are all prepared with the level)
  // instead of searching the whole world every frame of it; emptied when it ends.
  std::vector<engine::Ref<EnemyControllerPlayBack>> twins_;
  bool twinsGathered_ = false;
};

}  // namespace Torvex
