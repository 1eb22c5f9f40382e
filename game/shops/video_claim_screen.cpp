#include "game/shops/video_claim_screen.h"

#include <string>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/progress/save_manager.h"
#include "game/shops/screen_helpers.h"

namespace Torvex {

using shop_screens::SetShown;

void VideoClaimScreen::Start() { StartSequence("ShowNoThanks", ShowNoThanks()); }

engine::Sequence VideoClaimScreen::ShowNoThanks() {
  co_await engine::WaitRealSeconds{2.0f};
  SetShown(nothanksButton, true);
}

void VideoClaimScreen::Update() {
  const auto* input = world().GetModule<engine::Input>();
  if (input != nullptr && input->GetKeyDown("R")) Reward();
}

void VideoClaimScreen::Claim() {
  // Without an ad manager, or without a video ready, the button does nothing. A paid video also
  // restarts the interstitial cool-down.
  offer_.Show([this] { Reward(); });
}

void VideoClaimScreen::Reward() {
  SetShown(claimedText, true);
  SetShown(nextButton, true);
  SetShown(claimButton, false);
  SetShown(nothanksButton, false);
  if (claimed_) return;
  claimed_ = true;
  // The item, its equipping and its count are stored together.
  engine::Prefs::Transaction claim;
  Grant();
  claim.Commit();
}

void VideoClaimScreen::NoThanks() {
  SetShown(claimButton, false);
  SetShown(nothanksButton, false);
  SetShown(nextButton, true);
}

void VideoClaimScreen::Reflect(engine::TypeBuilder<VideoClaimScreen>& t) {
  t.Field("claimButton", &VideoClaimScreen::claimButton)
      .Field("nothanksButton", &VideoClaimScreen::nothanksButton)
      .Field("nextButton", &VideoClaimScreen::nextButton)
      .Field("claimedText", &VideoClaimScreen::claimedText)
      .Operation("Claim", &VideoClaimScreen::Claim)
      .Operation("NoThanks", &VideoClaimScreen::NoThanks);
}

}  // namespace Torvex
