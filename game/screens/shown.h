#pragma once
// Showing and hiding an optional screen object: an absent one is skipped.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Torvex {

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace Torvex
