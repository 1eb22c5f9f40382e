/*
 * Chooses between two looks on every enable: BloodOn() equal to 1 shows blood, any other value
 * shows sparks, and an empty reference is skipped.
 */
#include "game/world/hit_burst.h"

#include "engine/core/game_object.h"
#include "game/progress/save_manager.h"

namespace Torvex {

void HitBurst::OnEnable() {
  const bool bloodOn = SaveManager::BloodOn() == 1;
  if (engine::GameObject* b = blood.Get()) b->SetActive(bloodOn);
  if (engine::GameObject* s = sparks.Get()) s->SetActive(!bloodOn);
}

void HitBurst::Reflect(engine::TypeBuilder<HitBurst>& t) {
  t.Field("blood", &HitBurst::blood).Field("sparks", &HitBurst::sparks);
}

}  // namespace Torvex
