#pragma once
// VIP levels: a "wanted" enemy who is in the level only once the player pays for him with a rewarded
// video (placement "wanted"). Bought, he stands in the level with his own look, must be killed like
// any enemy and adds his bonus to the level's coins. The purchase holds until the level is won
// (SaveManager::PlayingVIP()), so a lost VIP level comes back with him, unless the player gives him up.
//
//   PlayingVIP 0: poster shown, no wanted enemy → video pays → 1: no poster, wanted enemy
//   1 → level won → 0 ;  1 → given up → 0 and the level reloads
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/scene/template.h"
#include "engine/services/ad_types.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/services/rewarded_offer.h"

namespace Torvex {

class VIPLevelManager final : public engine::Component {
 public:
  static inline engine::Ref<VIPLevelManager> instance;

  // --- level design data ---
  std::shared_ptr<const engine::Template> vipCanvas;
  engine::Ref<engine::GameObject> wantedEnemy;  // inactive until the VIP is on
  std::shared_ptr<const engine::Sprite> enemyIcon;

  // --- run-time state ---
  engine::Ref<engine::GameObject> vipCanvasRef;

  void ActivateVIP();
  void OnLevelWin();

  static void Reflect(engine::TypeBuilder<VIPLevelManager>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Connections connections_;
};

class VIPCanvas final : public engine::Component {
 public:
  // --- level design data (the screen's template) ---
  engine::Ref<engine::GameObject> wantedPoster;
  engine::Ref<engine::Image> enemyImg;
  engine::Ref<engine::GameObject> giveUpButton;  // may be absent; shown only while the VIP is bought

  // The offer "wanted" (without an ad manager it grants at once).
  void ActivateVIP();
  // Gives the wanted enemy up: the level reloads without him.
  void GiveUpVIP();
  void NoThanks();
  void SetIcon(const std::shared_ptr<const engine::Sprite>& picture);
  void OnRewardAdRewarded(const std::string& adUnitId, const engine::services::AdReward& reward);

  static void Reflect(engine::TypeBuilder<VIPCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Grant();

  RewardedOffer offer_{Placement::Wanted};
  engine::Connections connections_;
};

class VIPEnemyHandler final : public engine::Component {
 public:
  // --- level design data ---
  float coinsToAdd = 0;  // bonus coins for killing him
  std::vector<engine::Ref<engine::GameObject>> models;
  engine::Ref<engine::GameObject> modelToShow;

  void ShowEnemyModel();
  void OnEnemyDeath();

  static void Reflect(engine::TypeBuilder<VIPEnemyHandler>& t);

 protected:
  void Start() override;

 private:
  engine::Connection death_;
};

}  // namespace Torvex
