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

// The replay's movement test: 0 when `position` equals `lastPos`, else the run or walk value; a
// changed position is remembered in `lastPos`.
float ReplayWalkAnimationSpeed(engine::Vec3 position, engine::Vec3& lastPos, bool run);

// Puts `board` under `parent` at local position and rotation zero (nothing without a board).
void AttachBoard(const engine::Ref<engine::GameObject>& board, const engine::Ref<engine::GameObject>& parent);

// A replayed prop's push on an object hit in the kill-cam: a civilian on it gets Die (which does
// nothing once the level is won), else the enemy's twin on it. Objects with neither are left alone.
void ReplayKill(engine::GameObject& object, engine::Vec3 dir, float magnitude);

}  // namespace Torvex
