/*
 * Mirrors the ad service's state in a few UI objects, anew each frame. LateFrame reads the
 * service, has Build create the objects the first time something is to be shown, then switches
 * them on or off and rewrites the texts. The overlay keeps no ad state of its own, only references
 * to its objects. A press on the close button goes to the service, and the panel changes when a
 * later LateFrame reads the result.
 */
#include "app/desktop/ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app::desktop {
namespace {

// The pivot is fixed at the centre, so `position` is that of the middle of the rectangle, not of a
// corner.
engine::RectTransform& Place(engine::GameObject& object, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                             engine::Vec2 position, engine::Vec2 size) {
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

// Returns the text component, so a caller can set its words at once or keep it for later updates.
engine::Text& AddLabel(engine::World& world, engine::GameObject& parent, const char* name,
                       engine::Vec2 position, engine::Vec2 size, int fontSize, engine::Color color) {
  auto& object = world.CreateObject(name, &parent);
  Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto& text = object.AddComponent<engine::Text>();
  text.fontSize = fontSize;
  text.color = color;
  // Keeps labels out of hit tests, so the one lying over the close button does not take its
  // presses.
  text.raycastTarget = false;
  return text;
}

// Rounds up, so a countdown shows 0 only when the time is over: 4.2 gives "5" and 0.3 still gives
// "1".
std::string Seconds(double seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))); }

}  // namespace

void AdOverlay::Build(engine::World& world) {
  auto& root = world.CreateObject("SimulatedAds");
  root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
  // The root carries the banner and the panel as its children, so this one call is made for the
  // whole overlay.
  world.KeepAcrossLoads(root);
  root_ = &root;

  // The banner: a strip along the bottom edge that takes no touches of its own.
  auto& banner = world.CreateObject("Banner", &root);
  // Anchored across the full width at the bottom; the centre at 35 is half the height of 70, so
  // the strip rests on the edge.
  Place(banner, {0, 0}, {1, 0}, {0, 35}, {0, 70});
  auto& strip = banner.AddComponent<engine::Image>();
  strip.color = {0.02f, 0.02f, 0.02f, 0.92f};
  strip.raycastTarget = false;
  AddLabel(world, banner, "Label", {0, 0}, {1000, 60}, 30, {0.8f, 0.8f, 0.8f, 1}).text =
      "AD  \xc2\xb7  banner";
  banner_ = &banner;

  // The full-screen panel of an interstitial or a rewarded video: it swallows every touch.
  auto& panel = world.CreateObject("Panel", &root);
  Place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // raycastTarget is left alone here, unlike on the banner, because this image is what stops
  // touches from reaching the game.
  panel.AddComponent<engine::Image>().color = {0.05f, 0.05f, 0.08f, 1};
  title_ = &AddLabel(world, panel, "Title", {0, 300}, {1000, 140}, 84, {1, 0.82f, 0.3f, 1});
  message_ = &AddLabel(world, panel, "Message", {0, 80}, {1000, 200}, 48, {0.9f, 0.9f, 0.95f, 1});
  auto& close = world.CreateObject("Close", &panel);
  Place(close, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {560, 140});
  close.AddComponent<engine::Image>().color = {0.9f, 0.9f, 0.92f, 1};
  // The ad service is looked up at each press rather than captured, so the handler holds no
  // reference that could go stale.
  close.AddComponent<engine::Button>().onClick.AttachForever(
      [] { engine::services::Platform::Get().GetAds().CloseAd(); });
  closeLabel_ = &AddLabel(world, close, "Label", {0, 0}, {540, 120}, 44, {0.08f, 0.08f, 0.1f, 1});
  close_ = &close;
  panel_ = &panel;
  // Starts hidden; LateFrame sets the panel and the banner right after building, so neither shows
  // a wrong state.
  panel.SetActive(false);
}

void AdOverlay::LateFrame(engine::World& world) {
  // Nothing is added to the world until the ad service has something to show.
  if (!engine::services::Platform::IsInstalled()) return;
  const auto& ads = engine::services::Platform::Get().GetAds();
  const auto ad = ads.OnScreenAd();
  // Once built, the overlay must go on past this point even with nothing to show, or the last ad
  // would stay on screen.
  if (!root_ && !ad && !ads.AnyBannerShown()) return;
  if (!root_ || !banner_ || !panel_ || !close_) Build(world);
  // The banner gives way while a full-screen ad is up and returns after it if it is still shown.
  banner_->SetActive(ads.AnyBannerShown() && !ad);
  panel_->SetActive(ad.has_value());
  // The texts are left stale while the panel is hidden; they are rewritten before it is seen
  // again.
  if (!ad) return;

  // The button's words warn that closing early costs the reward; with 4.2 seconds left the message
  // reads "Reward in 5 s".
  if (ad->rewarded) {
    title_->text = "REWARDED VIDEO";
    message_->text = ad->rewardReceived ? "Reward earned!" : "Reward in " + Seconds(ad->secondsLeft) + " s";
    closeLabel_->text = ad->rewardReceived ? "CLOSE" : "CLOSE (NO REWARD)";
  } else {
    title_->text = "ADVERTISEMENT";
    message_->text =
        ad->closable ? "Thanks for watching" : "You can close this in " + Seconds(ad->secondsLeft) + " s";
    closeLabel_->text = "CLOSE";
  }
  // The service alone decides when an ad may be closed; hiding the button leaves nothing to press
  // until then.
  close_->SetActive(ad->closable);
}

}  // namespace app::desktop
