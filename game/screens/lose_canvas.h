#pragma once
// The lose screen, created by the level flow after a loss. It shows the level number and offers two
// ways on: a rewarded video that restarts the level with the golden gun on (placement "Skip"; with no
// ad manager the reward comes at once), or a plain retry, which an interstitial may come before. On
// the player's very first loss it shows the golden gun hint instead of its normal panel.
//
// Developer shortcut: while the screen is open, the R key runs the skip reward at once.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"
#include "game/services/rewarded_offer.h"

namespace Torvex {

class LoseCanvas : public engine::Component {
 public:
  static constexpr float kNoThanksDelay = 1.35f;  // seconds of scaled time

  // --- level design data (the screen's template) ---
  engine::Ref<engine::Text> levelDisplay;         // "Level 7"
  engine::Ref<engine::GameObject> loseContent;    // the normal panel with its buttons
  engine::Ref<engine::GameObject> noThanksBtn;    // hidden on opening, shown 1.35 s later
  engine::Ref<engine::GameObject> goldenGunHint;  // shown instead of the panel on the first loss ever

  // Plain retry, behind an interstitial when the interstitial rule allows one.
  void RetryLevel();
  // The rewarded "Skip" offer.
  void SkipLevel();
  // Closes the golden gun hint and shows the normal panel.
  void NoThanksGG();

  // The skip reward.
  void OnRewardAdRewarded();
  // The retry's handlers on the interstitial-hidden event.
  void ReloadLevel(const std::string& adID);
  void SetAdTime(const std::string& adID);

  static void Reflect(engine::TypeBuilder<LoseCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The level is already reloading (a retry or skip was taken): presses do nothing more.
  static bool ReloadUnderWay();
  engine::Sequence ShowNoThxBtn();

  RewardedOffer offer_{Placement::Skip};
  bool skipGranted_ = false;
  engine::Connection reloadConnection_;
  engine::Connection adTimeConnection_;
};

}  // namespace Torvex
