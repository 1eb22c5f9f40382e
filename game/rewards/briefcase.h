#pragma once
// Briefcase levels. `BriefcaseHandler` in the scene marks the level (the level flow opens the
// briefcase screen after the kill-cam). `BriefcaseCanvas` offers 500 coins for a rewarded video
// (placement "briefcase"); after 2.5 s of real time the player may decline. Either way it closes into
// the win screen.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/services/rewarded_offer.h"

namespace Torvex {

class BriefcaseHandler final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> briefCase;  // the briefcase model
  bool hasBriefcase = true;

  static void Reflect(engine::TypeBuilder<BriefcaseHandler>& t);

 protected:
  void Start() override;
};

class BriefcaseCanvas final : public engine::Component {
 public:
  static constexpr float kCoins = 500;
  static constexpr float kDeclineAfter = 2.5f;  // seconds of real time

  // --- level design data (the screen's template) ---
  engine::Ref<engine::GameObject> noThxButton;  // hidden until the decline timer
  engine::Ref<engine::GameObject> nextContent;  // shown after the reward, with the continue button
  engine::Ref<engine::Text> multipleCoinDisplay;
  engine::Ref<engine::GameObject> coinMultiplierButtonRef;
  std::shared_ptr<const engine::Template> winCanvas;

  // --- run-time state ---
  bool paid = false;

  void MultiplyCoins();
  void CloseCanvas();

  static void Reflect(engine::TypeBuilder<BriefcaseCanvas>& t);

 protected:
  void Start() override;

 private:
  engine::Sequence DeclineTimer();
  void Pay();

  RewardedOffer offer_{Placement::Briefcase};
  bool closed = false;
};

}  // namespace Torvex
