#include "game/screens/win_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/scene/instantiate.h"
#include "game/flow/level_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/general_format.h"
#include "game/progress/number_converter.h"
#include "game/progress/saturating_int.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"
#include "game/screens/tutorial_canvas.h"
#include "game/world/horde_mode_controller.h"
#include "game/world/spawn.h"

namespace Torvex {
namespace {

constexpr float kCounterStepSeconds = 0.01f;
constexpr int kCounterSteps = 5;
constexpr float kBarSecondsPerLength = 2.5f;  // 40% of the bar per second at normal speed
constexpr float kUnlockThreshold = 95.0f;     // the bar opens the unlock screen from 95%, not 100%

float CoinsToAdd() { return CurrencyManager::instance ? CurrencyManager::instance->coinsToAdd : 0.0f; }
float CoinMultiplier() {
  return CurrencyManager::instance ? CurrencyManager::instance->rewardAdCoinMultiplier : 1.0f;
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

engine::GameObject* Create(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl,
                           engine::GameObject* parent = nullptr) {
  if (!tmpl) return nullptr;
  try {
    return &engine::Instantiate(world, *tmpl, parent);
  } catch (const engine::ContentError& e) {
    // A broken template costs that piece, not the win screen.
    engine::log::Error("WinCanvas: cannot create '" + tmpl->path + "': " + e.what());
    return nullptr;
  }
}

}  // namespace

void WinCanvas::Awake() {
  instance = this;
  TutorialCanvas::HideUnderCoveringScreen();
  // Built with the screen, from the level's pool, so the moment they fly builds nothing.
  for (const auto& confetti : confettis) PreparePooled(*this, "confettis", confetti, 1);
}

// The screen opens: everything it does at once, in this order.
void WinCanvas::Start() {
  const int highestLevel = SaveManager::HighestLevel();
  // Level 2 has just been won: the only moment the store review is asked for.
  if (highestLevel == 3) Create(world(), androidReviewPromptCanvas);

  const bool horde = static_cast<bool>(HordeModeController::instance);
  if (enemyIconBody) enemyIconBody->sprite = horde ? goldEnemyBodySprite : redEnemyBodySprite;
  if (enemyIconHead) enemyIconHead->sprite = horde ? goldEnemyHeadSprite : redEnemyHeadSprite;

  SetText(levelDisplay, "LEVEL " + std::to_string(SaturatingAdd(highestLevel, -1)));
  StartSequence("SpawnConfetti", SpawnConfetti());

  // Credited now, not on Next: quitting on this screen keeps the coins.
  const float coins = CoinsToAdd();
  const float previous = SaveManager::Coins();
  SaveManager::SetCoins(previous + coins);
  if (CurrencyManager::instance) CurrencyManager::instance->AddCoins(previous, previous + coins);
  StartCoinCounter(0, coins);

  int total = 0;
  int alive = 0;
  int heads = 0;
  if (LevelManager::instance) {
    total = LevelManager::instance->totalEnemies;
    alive = LevelManager::instance->currentEnemies;
    heads = LevelManager::instance->headShots;
  }
  SetText(enemyBodyCountDisplay, std::string("x").append(std::to_string(total - heads - alive)));
  SetText(enemyHeadCountDisplay, std::string("x").append(std::to_string(heads)));

  StartSequence("AddRandomSkinProgress", AddRandomSkinProgress());
  StartSequence("ShowNextButton", ShowNextButton());

  SetText(multipleCoinDisplay, NumberConverter::Convert(coins * CoinMultiplier()));
}

void WinCanvas::PlayNextLevel() {
  if (LevelManager::instance) LevelManager::instance->PlayNextLevel();
}

int WinCanvas::LevelsUntilSkin() { return SaveManager::BulletUnlockShown() == 0 ? 4 : 10; }

bool WinCanvas::AllBulletSkinUnlockeD() const {
  for (int owned : SaveManager::Bullets()) {
    if (owned == 0) return false;
  }
  return true;
}

// --- coin counter ---

void WinCanvas::StartCoinCounter(float prevCount, float currentCount) {
  // A new count replaces one still running, so an older, shorter count cannot write last.
  StopSequence("AddCoinsCo");
  StartSequence("AddCoinsCo", AddCoinsCo(prevCount, currentCount));
}

engine::Sequence WinCanvas::AddCoinsCo(float prevCount, float currentCount) {
  const float step = CoinsToAdd() / kCounterSteps;
  float shown = prevCount;
  // Without a step (nothing earned) the count would never move: the final amount shows at once.
  while (step > 0 && shown < currentCount) {
    shown += step;
    SetText(coinDisplay, "+" + NumberConverter::Convert(shown));
    co_await engine::WaitSeconds{kCounterStepSeconds};
  }
  // Exactly the target, even when the last step went past it.
  SetText(coinDisplay, "+" + NumberConverter::Convert(currentCount));
}

// --- random-skin bar ---

engine::Sequence WinCanvas::AddRandomSkinProgress() {
  if (AllBulletSkinUnlockeD()) {
    SetShown(randomUnlockRef, false);
    co_return;
  }
  float percentage = SaveManager::RandomUnlockPercentage();
  if (percentage >= 100) percentage = 0;  // the bar starts again after an unlock

  float fill = percentage / 100;
  if (randomSkinProgressBar) randomSkinProgressBar->SetFillAmount(fill);
  SetText(randomSkinProgressText, GeneralFormat(percentage) + "%");

  // Stored before the bar has moved, so leaving early keeps the progress.
  percentage += 100.0f / static_cast<float>(LevelsUntilSkin());
  SaveManager::SetRandomUnlockPercentage(percentage);
  const float target = std::min(percentage / 100, 1.0f);

  while (fill < target) {
    fill += time().deltaTime / kBarSecondsPerLength;
    if (randomSkinProgressBar) randomSkinProgressBar->SetFillAmount(fill);
    SetText(randomSkinProgressText, std::to_string(static_cast<int>(std::floor(fill * 100))) + "%");
    co_await engine::WaitFrame{};
  }
  if (randomSkinProgressBar) randomSkinProgressBar->SetFillAmount(target);
  // The last frame's step may have gone past the target; the text ends where the bar does.
  SetText(randomSkinProgressText, std::to_string(static_cast<int>(std::floor(target * 100))) + "%");

  if (SaveManager::RandomUnlockPercentage() >= kUnlockThreshold) {
    SaveManager::SetRandomUnlockPercentage(100);
    SaveManager::SetBulletUnlockShown(SaveManager::BulletUnlockShown() + 1);
    // The panel hides under the unlock screen; without one the player keeps the panel and its
    // Next button instead of being left on an empty screen.
    if (Create(world(), randomSkinUnlockCanvas) != nullptr) SetShown(content, false);
  }
}

// --- confetti and the Next button ---

engine::Sequence WinCanvas::SpawnConfetti() {
  co_await engine::WaitSeconds{0.2f};
  engine::Camera* camera = engine::Camera::main();
  engine::GameObject* parent = camera != nullptr ? &camera->gameObject() : nullptr;
  // Taken where they fly from, since a burst starts where its copy is switched on; then they ride
  // the camera.
  const engine::Vec3 at =
      parent != nullptr ? parent->transform().TransformPoint(confettiSpawnPoint) : confettiSpawnPoint;
  const engine::Quat facing = parent != nullptr ? parent->transform().rotation() : engine::Quat::Identity();
  for (const auto& confetti : confettis) {
    if (engine::GameObject* effect = SpawnPooled(*this, "confettis", confetti, at, facing)) {
      effect->SetParent(parent);
      effect->transform().SetLocalPosition(confettiSpawnPoint);
    }
  }
}

engine::Sequence WinCanvas::ShowNextButton() {
  co_await engine::WaitRealSeconds{kNextButtonDelay};
  SetShown(nextButton, true);
}

// --- the coin-multiplier offer ---

void WinCanvas::MultiplyCoins() {
  // Without an ad manager, or with no video ready, the button does nothing.
  offer_.Show([this] { OnMultiplyCoins(); });
}

// The screen pays by its own arithmetic: the level's coins times the multiplier in all.
void WinCanvas::OnMultiplyCoins() {
  SetShown(coinMultiplierButtonRef, false);
  const float coins = CoinsToAdd();
  const float multiplied = coins * CoinMultiplier();
  StartCoinCounter(coins, multiplied);
  const float extra = multiplied - coins;
  const float previous = SaveManager::Coins();
  SaveManager::SetCoins(previous + extra);
  if (CurrencyManager::instance) CurrencyManager::instance->AddCoins(previous, previous + extra);
}

void WinCanvas::Reflect(engine::TypeBuilder<WinCanvas>& t) {
  t.Field("content", &WinCanvas::content)
      .Field("randomUnlockRef", &WinCanvas::randomUnlockRef)
      .Field("nextButton", &WinCanvas::nextButton)
      .Field("levelDisplay", &WinCanvas::levelDisplay)
      .Field("confettis", &WinCanvas::confettis)
      .Field("confettiSpawnPoint", &WinCanvas::confettiSpawnPoint)
      .Field("coinDisplay", &WinCanvas::coinDisplay)
      .Field("enemyBodyCountDisplay", &WinCanvas::enemyBodyCountDisplay)
      .Field("enemyHeadCountDisplay", &WinCanvas::enemyHeadCountDisplay)
      .Field("coinMultiplierButtonRef", &WinCanvas::coinMultiplierButtonRef)
      .Field("randomSkinProgressBar", &WinCanvas::randomSkinProgressBar)
      .Field("randomSkinProgressText", &WinCanvas::randomSkinProgressText)
      .Field("multipleCoinDisplay", &WinCanvas::multipleCoinDisplay)
      .Field("randomSkinUnlockCanvas", &WinCanvas::randomSkinUnlockCanvas)
      .Field("enemyIconHead", &WinCanvas::enemyIconHead)
      .Field("enemyIconBody", &WinCanvas::enemyIconBody)
      .Field("redEnemyHeadSprite", &WinCanvas::redEnemyHeadSprite)
      .Field("redEnemyBodySprite", &WinCanvas::redEnemyBodySprite)
      .Field("goldEnemyHeadSprite", &WinCanvas::goldEnemyHeadSprite)
      .Field("goldEnemyBodySprite", &WinCanvas::goldEnemyBodySprite)
      .Field("androidReviewPromptCanvas", &WinCanvas::androidReviewPromptCanvas)
      .Property("levelsUntilSkin", [](const WinCanvas&) { return LevelsUntilSkin(); })
      .Property("allBulletSkinUnlocked", [](const WinCanvas& w) { return w.AllBulletSkinUnlockeD(); })
      .Operation("PlayNextLevel", &WinCanvas::PlayNextLevel)
      .Operation("MultiplyCoins", &WinCanvas::MultiplyCoins);
}

}  // namespace Torvex
