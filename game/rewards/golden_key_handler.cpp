/*
 * Shows the key model if this enemy carries a key, hides it if not, and waits for the carrier's
 * death to bank it. The death handler sits in one connection, so calling SetKey again replaces it
 * instead of adding a second payout.
 */
#include "game/rewards/golden_key_handler.h"

#include "engine/core/game_object.h"
#include "game/progress/save_manager.h"
#include "game/world/enemy_controller.h"

namespace Torvex {

void GoldenKeyHandler::Start() { SetKey(); }

void GoldenKeyHandler::SetKey() {
  if (!hasKey) {
    if (goldenKey) goldenKey->SetActive(false);
    return;
  }
  if (goldenKey) goldenKey->SetActive(true);
  if (auto* enemy = GetComponentInParent<EnemyController>())
    death_ = enemy->onDeath.Attach([this] { OnCarrierDeath(); });
}

void GoldenKeyHandler::OnCarrierDeath() {
  // Disconnected first, so a repeated death event cannot add another key.
  death_.Disconnect();
  if (goldenKey) {
    goldenKey->SetParent(nullptr, true);
    goldenKey->SetActive(false);
  }
  SaveManager::SetGoldenKeyCount(SaveManager::GoldenKeyCount() + 1);
}

void GoldenKeyHandler::Reflect(engine::TypeBuilder<GoldenKeyHandler>& t) {
  t.Field("goldenKey", &GoldenKeyHandler::goldenKey)
      .Field("hasKey", &GoldenKeyHandler::hasKey)
      .Operation("SetKey", &GoldenKeyHandler::SetKey);
}

}  // namespace Torvex
