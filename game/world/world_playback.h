#pragma once
// What the kill-cam twins of characters and props share: the replay's walk-animation test, the board
// put back under its rider, and the killer rule that sends a replayed push to a civilian or to an
// enemy's twin.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Torvex {

// The walk animation's "MoveSpeed" values in the replay.
inline constexpr float kReplayRunAnimationSpeed = 3.0f;
inline constexpr float kReplayWalkAnimationSpeed = 1.5f;

// How long a replayed character must stand still before its walk stops. The recording keeps poses
// quantised, so a slow walker repeats a position for a frame or two while it walks on; without the
// hold "MoveSpeed" would flicker to 0 every few frames.
inline constexpr float kReplayStillSecondsBeforeRest = 0.15f;

// The replay's movement test: the run or walk value while `position` differs from `lastPos` or did
// within the last kReplayStillSecondsBeforeRest (`stillSeconds` counts the time since the last
// change, advanced by `deltaSeconds`), else 0; a changed position is remembered in `lastPos`.
float ReplayWalkAnimationSpeed(engine::Vec3 position, engine::Vec3& lastPos, float& stillSeconds,
                               float deltaSeconds, bool run);

// A kill-cam twin made with the level and switched off until the kill-cam begins: it wakes (and
// takes the character's parts) at once, but starts only when switched on, so the kill-cam's first
// frame switches twins on instead of building them.
template <typename Twin>
engine::Ref<Twin> PrepareTwin(engine::GameObject& object) {
  Twin& twin = object.AddComponent<Twin>();
  twin.SetEnabled(false);
  return engine::Ref<Twin>(twin);
}

// The prepared twin, switched on; made now when there is none (it was removed, or the object came
// without one).
template <typename Twin>
Twin& TakeTwin(engine::GameObject& object, const engine::Ref<Twin>& prepared) {
  Twin* twin = prepared.Get();
  if (twin == nullptr || &twin->gameObject() != &object) return object.AddComponent<Twin>();
  twin->SetEnabled(true);
  return *twin;
}

// Puts `board` under `parent` at local position and rotation zero (nothing without a board).
void AttachBoard(const engine::Ref<engine::GameObject>& board, const engine::Ref<engine::GameObject>& parent);

// A replayed prop's push on an object hit in the kill-cam: a civilian on it gets Die (which does
// nothing once the level is won), else the enemy's twin on it. Objects with neither are left alone.
void ReplayKill(engine::GameObject& object, engine::Vec3 dir, float magnitude);

}  // namespace Torvex
