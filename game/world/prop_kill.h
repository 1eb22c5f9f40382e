#pragma once
// The rule every killing prop follows (explosions, crates, marketing walls): a civilian it reaches
// gets Die; while the kill-cam replays, an enemy's twin gets it; otherwise the enemy itself.
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Torvex {

// Sends the push dir × magnitude to what `object` is (see above); objects that are none of them are
// left alone.
void PropKill(engine::GameObject& object, engine::Vec3 dir, float magnitude);

// The unit vector from `from` to `to` (zero when they coincide).
engine::Vec3 PushNormal(engine::Vec3 from, engine::Vec3 to);

}  // namespace Torvex
