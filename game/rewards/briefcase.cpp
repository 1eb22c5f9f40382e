/*
 * Marks a level as a briefcase level and runs the screen that sells a coin reward for a video. The
 * canvas starts with the decline button and the continue content hidden; a timer reveals the
 * first, a payment the second. The flag paid ties these paths together: it stops a second payment
 * and keeps the timer from offering a refusal after the reward. Closing works from either state
 * and leads to a win screen.
 */
#include "game/rewards/briefcase.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "game/flow/level_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"

namespace Torvex {
void BriefcaseHandler::Start() {
  if (!hasBriefcase) return;
  if (LevelManager::instance) LevelManager::instance->briefCaseLevel = true;
  SetShown(briefCase, true);
}

void BriefcaseHandler::Reflect(engine::TypeBuilder<BriefcaseHandler>& t) {
  t.Field("briefCase", &BriefcaseHandler::briefCase).Field("hasBriefcase", &BriefcaseHandler::hasBriefcase);
}

void BriefcaseCanvas::Start() {
  // The label is a literal of its own, so a change to kCoins needs the same change here.
  if (multipleCoinDisplay) multipleCoinDisplay->text = "500";
  SetShown(noThxButton, false);
  SetShown(nextContent, false);
  StartSequence("DeclineTimer", DeclineTimer());
}

engine::Sequence BriefcaseCanvas::DeclineTimer() {
  co_await engine::WaitRealSeconds{kDeclineAfter};
  // Checked after the wait, because the reward may have been paid during it; without the check the
  // decline button would come back beside the continue content.
  if (!paid) SetShown(noThxButton, true);
}

void BriefcaseCanvas::MultiplyCoins() {
  if (paid) return;
  // Without an ad manager the offer pays nothing.
  offer_.Show([this] { Pay(); });
}

// Runs as the offer's callback, so it tests paid again: MultiplyCoins made its own test before the
// offer was shown. The flag is set before anything is paid, so a repeated callback adds nothing.
void BriefcaseCanvas::Pay() {
  if (paid) return;
  paid = true;
  SetShown(coinMultiplierButtonRef, false);
  SetShown(noThxButton, false);
  SetShown(nextContent, true);
  const float prev = SaveManager::Coins();
  // The balance is stored first, so the coins are kept even with no CurrencyManager. With 120
  // coins the store gets 620 and the manager is then told 120 and 620.
  SaveManager::SetCoins(prev + kCoins);
  if (CurrencyManager::instance) CurrencyManager::instance->AddCoins(prev, prev + kCoins);
}

void BriefcaseCanvas::CloseCanvas() {
  // A second press must do nothing, or it would create a second win screen.
  if (closed) return;
  closed = true;
  // A screen placed without its own win screen leads to the level's.
  std::shared_ptr<const engine::Template> next = winCanvas;
  if (!next && LevelManager::instance) next = LevelManager::instance->winCanvas;
  if (next) engine::Instantiate(world(), *next);
  world().Destroy(gameObject());
}

void BriefcaseCanvas::Reflect(engine::TypeBuilder<BriefcaseCanvas>& t) {
  t.Field("noThxButton", &BriefcaseCanvas::noThxButton)
      .Field("nextContent", &BriefcaseCanvas::nextContent)
      .Field("multipleCoinDisplay", &BriefcaseCanvas::multipleCoinDisplay)
      .Field("coinMultiplierButtonRef", &BriefcaseCanvas::coinMultiplierButtonRef)
      .Field("winCanvas", &BriefcaseCanvas::winCanvas)
      .State("paid", &BriefcaseCanvas::paid)
      .Operation("MultiplyCoins", &BriefcaseCanvas::MultiplyCoins)
      .Operation("CloseCanvas", &BriefcaseCanvas::CloseCanvas);
}

}  // namespace Torvex
