#pragma once
// The argument of the bindable "Die" operation of enemies and civilians, so scenarios and tools can
// kill a character: nothing (no push), or {"dir": [x, y, z], "magnitude": m}.
#include <nlohmann/json_fwd.hpp>

#include "game/world/i_can_die.h"

namespace Torvex {

// Throws engine::ContentError for an argument of another shape.
void DieFromArgument(ICanDie& target, const nlohmann::json& argument);

}  // namespace Torvex
