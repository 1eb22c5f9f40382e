/*
 * Switches the icon's two marker objects independently of each other; a reference left empty in
 * the template is skipped.
 */
#include "game/screens/stage_icon.h"

#include "engine/core/game_object.h"

namespace Torvex {

void StageIcon::SetFill(bool shown) {
  if (fill) fill->SetActive(shown);
}

void StageIcon::SetCurrent(bool shown) {
  if (current) current->SetActive(shown);
}

void StageIcon::Reflect(engine::TypeBuilder<StageIcon>& t) {
  t.Field("fill", &StageIcon::fill).Field("current", &StageIcon::current);
}

}  // namespace Torvex
