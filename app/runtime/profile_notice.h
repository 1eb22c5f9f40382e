#pragma once
// The desktop game's word about the player's profile on its first screen: a damaged store that was
// set aside, or progress that cannot be saved. The lines stay a few seconds over whatever scene is
// shown, across scene loads, and never take a touch.
#include "app/runtime/game_runtime.h"

namespace engine {
class World;
}

namespace app {

inline constexpr float kProfileNoticeSeconds = 8.0f;

// Adds the notice to `world` when `status` has anything to say; does nothing otherwise.
void ShowProfileNotices(engine::World& world, const ProfileStatus& status);

}  // namespace app
