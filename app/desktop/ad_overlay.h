#pragma once
// What a player sees of the simulated ad service on the desktop: a banner strip at the bottom while
// the banner is shown; an interstitial as a full-screen panel whose close button appears after a
// few seconds; a rewarded video as a full-screen panel counting down to its reward, closable at any
// time (closing before the reward pays nothing). The panels are UI objects of their own canvas above
// every screen, kept across scene loads, so they are drawn and pressed like the game's screens and
// cover the game while an ad is up. The ad service must let the player close its ads
// (AdTimings::playerCloses).
#include "engine/core/ref.h"
#include "engine/core/world_module.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace app::desktop {

class AdOverlay final : public engine::WorldModule {
 public:
  static constexpr int kSortingOrder = 1000;

  void LateFrame(engine::World& world) override;

 private:
  void Build(engine::World& world);

  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::GameObject> banner_;
  engine::Ref<engine::GameObject> panel_;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> message_;
  engine::Ref<engine::GameObject> close_;
  engine::Ref<engine::Text> closeLabel_;
};

}  // namespace app::desktop
