/*
 * Runs the wanted-enemy offer from purchase to payout. The saved PlayingVIP flag is the state
 * shared by the level manager and the poster screen: both read it when they come up, and winning
 * or giving up clears it. The manager spawns the screen, the screen's Grant calls back into the
 * manager through its static instance, and the enemy's own handler pays the bonus through
 * CurrencyManager.
 */
#include "game/world/vip_level.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_manager.h"
#include "game/world/enemy_controller.h"
#include "game/world/spawn.h"

namespace Torvex {

// --- the level ---

void VIPLevelManager::Awake() { instance = this; }

void VIPLevelManager::Start() {
  // A purchase carried over from an earlier attempt brings the enemy back without a new video.
  if (SaveManager::PlayingVIP() == 1) ActivateVIP();
  // Spawn gives null for an unset or broken template; the level then runs without the poster, and
  // the win subscription below is still made.
  if (engine::GameObject* screen = Spawn(*this, "vipCanvas", vipCanvas, {})) {
    vipCanvasRef = screen;
    if (auto* canvas = screen->GetComponentInChildren<VIPCanvas>(true)) canvas->SetIcon(enemyIcon);
  }
  if (LevelManager::instance) connections_ += LevelManager::instance->onWin.Attach([this] { OnLevelWin(); });
}

void VIPLevelManager::ActivateVIP() {
  // Saved before the enemy appears, so the purchase outlasts a reload; repeating it from Start
  // just writes 1 again.
  SaveManager::SetPlayingVIP(1);
  if (wantedEnemy) wantedEnemy->SetActive(true);
}

void VIPLevelManager::OnLevelWin() { SaveManager::SetPlayingVIP(0); }

void VIPLevelManager::Reflect(engine::TypeBuilder<VIPLevelManager>& t) {
  t.Field("vipCanvas", &VIPLevelManager::vipCanvas)
      .Field("wantedEnemy", &VIPLevelManager::wantedEnemy)
      .Field("enemyIcon", &VIPLevelManager::enemyIcon)
      .State("vipCanvasRef", &VIPLevelManager::vipCanvasRef)
      .Operation("ActivateVIP", &VIPLevelManager::ActivateVIP)
      .Operation("OnLevelWin", &VIPLevelManager::OnLevelWin);
}

// --- the poster ---

void VIPCanvas::Awake() {
  const bool bought = SaveManager::PlayingVIP() == 1;
  // Poster and give-up button are opposites: flag 1 hides the poster and shows the button,
  // anything else does the reverse.
  if (wantedPoster) wantedPoster->SetActive(!bought);
  if (giveUpButton) giveUpButton->SetActive(bought);
}

// The poster is an offer for before the shot; it goes when the player fires.
void VIPCanvas::Start() {
  if (LevelManager::instance) {
    // One handler serves both events, since an ordinary or a golden bullet may be the shot that
    // ends the offer.
    auto hide = [this] {
      if (wantedPoster) wantedPoster->SetActive(false);
      if (giveUpButton) giveUpButton->SetActive(false);
    };
    connections_ += LevelManager::instance->onBulletShot.Attach(hide);
    connections_ += LevelManager::instance->onGoldenBulletShot.Attach(hide);
  }
}

// Grant runs either later, as the callback handed to the offer, or directly here, and a VIP
// already bought is not offered again.
void VIPCanvas::ActivateVIP() {
  if (SaveManager::PlayingVIP() == 1) return;
  // Without an ad manager the wanted enemy comes at once, without a video.
  if (offer_.Show([this] { Grant(); }) == RewardedOffer::Result::NoAdManager) Grant();
}

// The offer's reward handler: the video's event, the grant, the cool-down restart.
void VIPCanvas::OnRewardAdRewarded(const std::string& adUnitId, const engine::services::AdReward& reward) {
  offer_.OnReward(adUnitId, reward);
}

// Brings the screen in line with the new flag by hand, because Awake read it before the purchase.
void VIPCanvas::Grant() {
  if (VIPLevelManager::instance) VIPLevelManager::instance->ActivateVIP();
  if (wantedPoster) wantedPoster->SetActive(false);
  if (giveUpButton) giveUpButton->SetActive(true);
}

void VIPCanvas::GiveUpVIP() {
  // Cleared before the reload, because the reloaded level reads the flag to decide whether the
  // enemy appears.
  SaveManager::SetPlayingVIP(0);
  if (LevelManager::instance) LevelManager::instance->ReplayLevel();
}

// Removes the whole screen object and leaves the saved flag alone.
void VIPCanvas::NoThanks() { world().Destroy(gameObject()); }

void VIPCanvas::SetIcon(const std::shared_ptr<const engine::Sprite>& picture) {
  // Without a picture the image keeps the sprite it already has.
  if (enemyImg && picture) enemyImg->sprite = picture;
}

void VIPCanvas::Reflect(engine::TypeBuilder<VIPCanvas>& t) {
  t.Field("wantedPoster", &VIPCanvas::wantedPoster)
      .Field("enemyImg", &VIPCanvas::enemyImg)
      .Field("giveUpButton", &VIPCanvas::giveUpButton)
      .Operation("ActivateVIP", &VIPCanvas::ActivateVIP)
      .Operation("GiveUpVIP", &VIPCanvas::GiveUpVIP)
      .Operation("NoThanks", &VIPCanvas::NoThanks);
}

// --- the wanted enemy ---

void VIPEnemyHandler::Start() {
  if (auto* enemy = GetComponentInParent<EnemyController>())
    death_ = enemy->onDeath.Attach([this] { OnEnemyDeath(); });
  ShowEnemyModel();
}

void VIPEnemyHandler::ShowEnemyModel() {
  for (const auto& model : models) {
    if (model) model->SetActive(false);
  }
  // Switched on after the loop, so a model that is also listed in `models` ends up visible.
  if (modelToShow) modelToShow->SetActive(true);
}

void VIPEnemyHandler::OnEnemyDeath() {
  // Disconnecting first means a repeated onDeath cannot pay the bonus twice.
  death_.Disconnect();
  // Added to the sum rather than assigned, so coins from other sources stay: 50 with a bonus of 20
  // becomes 70.
  if (CurrencyManager::instance) CurrencyManager::instance->coinsToAdd += coinsToAdd;
}

void VIPEnemyHandler::Reflect(engine::TypeBuilder<VIPEnemyHandler>& t) {
  t.Field("coinsToAdd", &VIPEnemyHandler::coinsToAdd)
      .Field("models", &VIPEnemyHandler::models)
      .Field("modelToShow", &VIPEnemyHandler::modelToShow)
      .Operation("ShowEnemyModel", &VIPEnemyHandler::ShowEnemyModel)
      .Operation("OnEnemyDeath", &VIPEnemyHandler::OnEnemyDeath);
}

}  // namespace Torvex
