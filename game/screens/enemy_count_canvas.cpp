/*
 * Builds the counter's text from the level flow's two enemy totals. It keeps no count of its own,
 * so each UpdateDisplay call redraws from scratch and may be repeated freely.
 */
#include "game/screens/enemy_count_canvas.h"

#include <string>

#include "engine/ui/text.h"
#include "game/flow/level_manager.h"
#include "game/world/horde_mode_controller.h"

namespace Torvex {

void EnemyCountCanvas::Start() { UpdateDisplay(); }

void EnemyCountCanvas::UpdateDisplay() {
  if (!display || !LevelManager::instance) return;
  const LevelManager& level = *LevelManager::instance;
  // With 5 enemies in total and 2 left this is 3, shown as "3/5", or as "3" in a horde.
  const int killed = level.totalEnemies - level.currentEnemies;
  // A horde keeps coming, so its total means nothing to the player.
  display->text = HordeModeController::instance
                      ? std::to_string(killed)
                      : std::to_string(killed) + "/" + std::to_string(level.totalEnemies);
}

void EnemyCountCanvas::Reflect(engine::TypeBuilder<EnemyCountCanvas>& t) {
  t.Field("display", &EnemyCountCanvas::display).Operation("UpdateDisplay", &EnemyCountCanvas::UpdateDisplay);
}

}  // namespace Torvex
