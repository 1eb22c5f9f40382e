/*
 * Runs two screens around the armory, GunCanvas. The announcement settles its category once in
 * Start, and NextButton relies on that choice when it creates the armory and sets it up. The video
 * offer works on the armory that is already open, reached through GunCanvas::instance. Its reward
 * and its refusal both end by destroying the offer's own screen.
 */
#include "game/shops/gun_unlock_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"
#include "game/shops/gun_canvas.h"
#include "game/shops/screen_helpers.h"

namespace Torvex {

using shop_screens::SetShown;

void GunUnlockCanvas::Awake() {
  if (canvas) canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
}

void GunUnlockCanvas::Start() {
  SaveManager::SetGunNotification(1);
  if (engine::Camera* camera = engine::Camera::main()) camera->postProcessing = false;
  if (LevelManager* level = LevelManager::instance.Get()) {
    for (const auto* screen :
         {&level->enemyCountCanvasRef, &level->retryLevelCanvasRef, &level->levelDisplayCanvasRef,
          &level->tutorialCanvasRef, &level->tabsCanvasRef, &level->goldenGunCanvasRef,
          &level->currencyCanvasRef, &level->userSettingsCanvasRef, &level->titleCanvasRef}) {
      SetShown(*screen, false);
    }
  }
  SetShown(shop_screens::FindOverlays().gameModeTutCanvas, false);

  // The test is for one exact value: with an unlock level of 5, the sniper rifle is announced when
  // the highest level is 6. Any other highest level, or no sniperObj, announces the assault rifle.
  sniperUnlocked = sniperObj && SaveManager::HighestLevel() == sniperObj->unlockLevel + 1;
  shop_screens::SetText(titleText, sniperUnlocked ? "SNIPER RIFLE" : "ASSAULT RIFLE");
  SetShown(sniperRifle, sniperUnlocked);
  SetShown(assaultRifle, !sniperUnlocked);
}

void GunUnlockCanvas::NextButton() {
  if (engine::GameObject* armory = shop_screens::Create(world(), gunCanvas)) {
    if (GunCanvas* screen = armory->GetComponentInChildren<GunCanvas>(true)) {
      // The category is selected before its gun is equipped. GunId gives 0 + 1 + 7 × 1 = 8 for the
      // first sniper rifle and 0 + 1 + 7 × 2 = 15 for the first assault rifle.
      screen->SelectCategory(sniperUnlocked ? 1 : 2);
      screen->EquipGun(sniperUnlocked ? GunId(GunType::SniperRifle, 0) : GunId(GunType::AssaultRifle, 0));
      screen->needToSpawnWinCanvas = true;
    }
  } else {
    // Without an armory the player still reaches the win screen.
    shop_screens::Create(world(), shop_screens::LevelWinCanvas());
  }
  // Reached on both paths, after the next screen has been asked for.
  world().Destroy(shop_screens::TopLevel(gameObject()));
}

void GunUnlockCanvas::Reflect(engine::TypeBuilder<GunUnlockCanvas>& t) {
  t.Field("canvas", &GunUnlockCanvas::canvas)
      .Field("gunCanvas", &GunUnlockCanvas::gunCanvas)
      .Field("titleText", &GunUnlockCanvas::titleText)
      .Field("sniperRifle", &GunUnlockCanvas::sniperRifle)
      .Field("assaultRifle", &GunUnlockCanvas::assaultRifle)
      .Field("sniperObj", &GunUnlockCanvas::sniperObj)
      .State("sniperUnlocked", &GunUnlockCanvas::sniperUnlocked)
      .Operation("NextButton", &GunUnlockCanvas::NextButton);
}

// --- the video upgrade offer ---

void GunRVUpgradeCanvas::Start() { StartSequence("ShowNoThanks", ShowNoThanks()); }

engine::Sequence GunRVUpgradeCanvas::ShowNoThanks() {
  co_await engine::WaitSeconds{2.0f};
  SetShown(noThanksButton, true);
}

void GunRVUpgradeCanvas::UpgradeGun() {
  // Without an ad manager the upgrade is given at once, without events.
  if (offer_.Show([this] { Reward(); }) == RewardedOffer::Result::NoAdManager) Reward();
}

void GunRVUpgradeCanvas::Reward() {
  // If the armory is gone by the time the reward arrives, nothing is upgraded and the offer still
  // closes.
  if (GunCanvas* armory = GunCanvas::instance.Get()) armory->UpgradeGun();
  world().Destroy(shop_screens::TopLevel(gameObject()));
}

void GunRVUpgradeCanvas::NoThanks() { world().Destroy(shop_screens::TopLevel(gameObject())); }

void GunRVUpgradeCanvas::Reflect(engine::TypeBuilder<GunRVUpgradeCanvas>& t) {
  t.Field("noThanksButton", &GunRVUpgradeCanvas::noThanksButton)
      .Operation("UpgradeGun", &GunRVUpgradeCanvas::UpgradeGun)
      .Operation("NoThanks", &GunRVUpgradeCanvas::NoThanks);
}

}  // namespace Torvex
