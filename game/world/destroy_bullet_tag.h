#pragma once
// Marks an obstacle that stops the player's bullet, as the tag "DestroyBullet" does.
#include "engine/core/component.h"

namespace Torvex {

class DestroyBulletTag : public engine::Component {};

}  // namespace Torvex
