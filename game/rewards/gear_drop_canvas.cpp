#include "game/rewards/gear_drop_canvas.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "game/missions/mission_manager.h"
#include "game/progress/save_manager.h"
#include "game/services/ads_manager.h"
#include "game/shops/item_claims.h"
#include "game/shops/item_store.h"
#include "game/shops/screen_helpers.h"

namespace Torvex {
namespace {

using shop_screens::SetShown;
using shop_screens::SetText;
using Kind = ShopListItemObj::ShopListItemType;

}  // namespace

void GearDropCanvas::Start() {
  if (itemObj) {
    if (icon) icon->sprite = itemObj->sprite;
    if (itemObj->listItemType == Kind::Bullet) {
      SetText(nameDisplay, itemObj->listItemName);
      SetText(perkDisplay, itemObj->perk);
    }
  }
  StartSequence("ShowNoThanks", ShowNoThanks());
}

engine::Sequence GearDropCanvas::ShowNoThanks() {
  co_await engine::WaitRealSeconds{2.0f};
  SetShown(nothanksButton, true);
}

void GearDropCanvas::Update() {
  const auto* input = world().GetModule<engine::Input>();
  if (input != nullptr && input->GetKeyDown("R")) Reward();
}

void GearDropCanvas::Claim() {
  const int highestLevel = SaveManager::HighestLevel();
  engine::services::AnalyticsParams params;
  params["placement_type"] = std::string(kPlacement);
  params["fb_level"] = highestLevel - 1;
  // Without an ad manager, or without a video ready, the button does nothing.
  offer_.Offer(params, static_cast<float>(highestLevel), [this] {
    if (AdsManager* ads = AdsManager::instance.Get()) ads->TryResetInterstitialTimer();
    Reward();
  });
}

void GearDropCanvas::Reward() {
  SetShown(claimedText, true);
  SetShown(nextButton, true);
  SetShown(claimButton, false);
  SetShown(nothanksButton, false);
  if (claimed_) return;
  claimed_ = true;
  Grant();
  if (MissionManager* missions = MissionManager::instance.Get())
    missions->TryLogMissionEvent(MissionObj::MissionType::UnlockGearRV);
}

void GearDropCanvas::Grant() {
  if (!itemObj) return;
  const Kind kind = itemObj->listItemType;
  if (kind != Kind::Bullet && kind != Kind::Hat && kind != Kind::Glasses) return;
  item_store::SetOwned(kind, itemObj->id);
  item_store::SetEquippedId(kind, itemObj->id);
  LogItemClaimed(*itemObj, ItemClaim{});
}

void GearDropCanvas::NoThanks() {
  SetShown(claimButton, false);
  SetShown(nothanksButton, false);
  SetShown(nextButton, true);
}

void GearDropCanvas::ShowWinCanvas() {
  shop_screens::Create(world(), winCanvas ? winCanvas : shop_screens::LevelWinCanvas());
  shop_screens::TopLevel(gameObject()).SetActive(false);
}

void GearDropCanvas::Reflect(engine::TypeBuilder<GearDropCanvas>& t) {
  t.Field("itemObj", &GearDropCanvas::itemObj)
      .Field("icon", &GearDropCanvas::icon)
      .Field("nextButton", &GearDropCanvas::nextButton)
      .Field("claimedText", &GearDropCanvas::claimedText)
      .Field("claimButton", &GearDropCanvas::claimButton)
      .Field("nothanksButton", &GearDropCanvas::nothanksButton)
      .Field("winCanvas", &GearDropCanvas::winCanvas)
      .Field("nameDisplay", &GearDropCanvas::nameDisplay)
      .Field("perkDisplay", &GearDropCanvas::perkDisplay)
      .Operation("Claim", &GearDropCanvas::Claim)
      .Operation("NoThanks", &GearDropCanvas::NoThanks)
      .Operation("ShowWinCanvas", &GearDropCanvas::ShowWinCanvas);
}

}  // namespace Torvex
