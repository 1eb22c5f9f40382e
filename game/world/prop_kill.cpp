/*
 * Routes a prop's kill to the right receiver and works out the direction of its push.
 */
#include "game/world/prop_kill.h"

#include "engine/replay/replay_recorder.h"
#include "game/world/civilian_controller.h"
#include "game/world/enemy_controller.h"
#include "game/world/world_playback.h"

namespace Torvex {

void PropKill(engine::GameObject& object, engine::Vec3 dir, float magnitude) {
  // Asked first, so that during a replay the live controllers' Die is not called from here.
  if (engine::ReplayRecorder::For(object.world()).isReplaying()) {
    ReplayKill(object, dir, magnitude);
    return;
  }
  if (auto* civilian = object.GetComponent<CivilianController>()) {
    civilian->Die(dir, magnitude);
  } else if (auto* enemy = object.GetComponent<EnemyController>()) {
    enemy->Die(dir, magnitude);
  }
}

engine::Vec3 PushNormal(engine::Vec3 from, engine::Vec3 to) {
  const engine::Vec3 d = to - from;
  // Coinciding points have no direction, so they give no push. From (1, 0, 1) to (4, 0, 5) the
  // difference is (3, 0, 4), its length 5 and the result (0.6, 0, 0.8).
  return d.SqrLength() > 0 ? d.Normalized() : engine::Vec3{};
}

}  // namespace Torvex
