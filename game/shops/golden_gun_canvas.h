#pragma once
// The golden gun offer, shown before the shot in every ordinary level. A rewarded video (placement
// "golden_gun") activates the golden gun for this level; the level flow grants it without a video at
// the start of a level the player skipped on the lose screen. Two seconds of real time after the
// activation begins, the shooter draws the golden gun and fires. A horde level offers nothing.
//
// The offer stands until the shot: a screen that covers the level (the armory, the look screen) hides
// it and shows it again when it closes, unless the offer has ended by then (fired, activated, a horde).
// The tutorial panel has no say: the level flow may create one in any level, and the offer belongs to
// every ordinary level.
//
//   offered → activating (2 s real) → activated (ggPressed, hidden) for the rest of the level
//   offered → shot fired (hidden) for the rest of the level
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/services/ad_types.h"
#include "game/services/rewarded_offer.h"

namespace Torvex {

class GoldenGunCanvas : public engine::Component {
 public:
  static inline engine::Ref<GoldenGunCanvas> instance;
  static constexpr float kActivationSeconds = 2;  // real time

  // --- level design data (the screen's template) ---
  engine::Ref<engine::GameObject> ggButton;           // the offer button with its video mark
  engine::Ref<engine::GameObject> activationDisplay;  // shown while the golden gun is being activated

  // --- run-time state ---
  bool ggPressed = false;  // the golden gun has been activated in this level

  // The offer button.
  void WatchRewardAd();
  // The offer's reward step, and the skip grant (no video); neither argument is used.
  virtual void StartGoldenExperience(const std::string& adUnitId, const engine::services::AdReward& reward);

  // The button may show now: the level's offer has not ended.
  bool Offered() const;
  // A screen over the level closes (true) or opens (false): the offer shows again only while it stands.
  static void ShowIfOffered(bool state);

  static void Reflect(engine::TypeBuilder<GoldenGunCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Activate();
  engine::Sequence ActivationCo();

  bool activating = false;
  bool shotFired = false;
  RewardedOffer offer_{Placement::GoldenGun};
  engine::Connections connections_;
};

}  // namespace Torvex
