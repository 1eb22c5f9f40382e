#pragma once
// A screen that gives one item for a rewarded video (placement "level_item"), as the random skin
// unlock and the gear drop do: the claim button plays the video (without an ad manager or a ready
// video it does nothing); the decline button shows after 2 s of real time; either way the next button
// shows. The R key of a keyboard pays as if a video had (a developer shortcut). The item is granted
// once, however often the reward arrives.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "game/services/app_events.h"
#include "game/services/rewarded_offer.h"

namespace Torvex {

class VideoClaimScreen : public engine::Component {
 public:
  engine::Ref<engine::GameObject> claimButton;
  engine::Ref<engine::GameObject> nothanksButton;  // hidden in the template, shown after 2 s
  engine::Ref<engine::GameObject> nextButton;      // hidden in the template
  engine::Ref<engine::GameObject> claimedText;

  void Claim();
  void NoThanks();

  static void Reflect(engine::TypeBuilder<VideoClaimScreen>& t);

 protected:
  void Start() override;
  void Update() override;
  // The reward: shows the claimed state and grants the item the first time.
  void Reward();
  virtual void Grant() = 0;

 private:
  engine::Sequence ShowNoThanks();

  RewardedOffer offer_{Placement::LevelItem};
  bool claimed_ = false;
};

}  // namespace Torvex
