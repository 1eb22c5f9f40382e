/*
 * Holds the non-template helpers of the replay. They keep no state of their own: the walk test
 * works on the caller's lastPos and stillSeconds, so each character needs its own pair.
 */
#include "game/world/world_playback.h"

#include "engine/core/transform.h"
#include "game/world/civilian_controller.h"
#include "game/world/enemy_controller_playback.h"

namespace Torvex {

float ReplayWalkAnimationSpeed(engine::Vec3 position, engine::Vec3& lastPos, float& stillSeconds,
                               float deltaSeconds, bool run) {
  if (position == lastPos) {
    stillSeconds += deltaSeconds;
  } else {
    lastPos = position;
    stillSeconds = 0;
  }
  // With frames of 0.06 s, two still frames (0.12) keep the animation going and the third (0.18)
  // stops it.
  if (stillSeconds >= kReplayStillSecondsBeforeRest) return 0.0f;
  return run ? kReplayRunAnimationSpeed : kReplayWalkAnimationSpeed;
}

void AttachBoard(const engine::Ref<engine::GameObject>& board,
                 const engine::Ref<engine::GameObject>& parent) {
  if (!board) return;
  board->SetParent(parent.Get(), false);
  // The local pose is relative to the parent, so it is reset after the parent is set.
  board->transform().SetLocalPosition({});
  board->transform().SetLocalRotation(engine::Quat::Identity());
}

void ReplayKill(engine::GameObject& object, engine::Vec3 dir, float magnitude) {
  // The civilian is looked for first, so an object carrying both components dies as a civilian.
  if (auto* civilian = object.GetComponent<CivilianController>()) {
    civilian->Die(dir, magnitude);
  } else if (auto* twin = object.GetComponent<EnemyControllerPlayBack>()) {
    twin->Die(dir, magnitude);
  }
}

}  // namespace Torvex
