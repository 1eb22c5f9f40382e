/*
 * Links the ad service's start report, the consent panels and the saved answers. The report
 * decides whether the panels open; the buttons then write answers to the progress store, and
 * closing the flow reads them back for the ad service and attribution. The store is the only link
 * between those steps, so an answer must be saved before the flow closes. Panels are picked by
 * zero-based index, one at a time.
 */
#include "game/services/gdpr_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"
#include "game/services/ad_service.h"
#include "game/services/adjust_manager.h"
#include "game/services/ads_manager.h"

namespace Torvex {
namespace {

constexpr std::size_t kClosingPanel = 4;  // panel 5 shows without the background

// Can run several times in one run, as each close of the flow with analytics consent comes here
// again.
void StartAttribution() {
  if (AdjustManager::instance) AdjustManager::instance->InitAdjust();
}

// The value the slider shows decides, not the saved one: 1 becomes 0, and 0 becomes 1. The slider
// is moved without notifying, so the move does not set off its own change handler.
int Flipped(const engine::Ref<engine::Slider>& slider) {
  const int value = slider && slider->value() == 1 ? 0 : 1;
  if (slider) slider->SetValueWithoutNotify(static_cast<float>(value));
  return value;
}

}  // namespace

void GDPRManager::Awake() {
  if (instance && instance.Get() != this) {
    // A duplicate leaves before it subscribes, so it takes no part in the flow.
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  // Static, so it outlives the component and has to be cleared by hand.
  isInEu = false;
  world().KeepAcrossLoads(gameObject());
  initialized_ =
      Ads().onInitialized.Attach([this](const engine::services::AdServiceConfiguration& configuration) {
        OnServiceInitialized(configuration);
      });
}

void GDPRManager::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the surviving manager.
  if (instance.Get() == this) instance = nullptr;
}

void GDPRManager::OnServiceInitialized(const engine::services::AdServiceConfiguration& configuration) {
  if (configuration.consentDialogState != engine::services::ConsentDialogState::kApplies) {
    StartAttribution();
    return;
  }
  isInEu = true;
  if (SaveManager::FirstConsentShown() == 0) {
    ShowFirstCanvas();
    return;  // nothing is passed on before the player has been through the flow
  }
  // One refusal is enough to reopen the welcome panel, yet the saved answers are still passed on
  // below. With analytics 1 and advertising 0, the panel opens, the ad service is told false and
  // attribution starts.
  if (SaveManager::AnalyticsSupportConsent() == 0 || SaveManager::AdvertisingConsent() == 0) {
    ShowFirstCanvas();
  } else {
    ShowBanner(true);
  }
  SetConsentFlag();
}

void GDPRManager::ShowBanner(bool shown) {
  // Without an ad manager the id comes from the platform settings, so the banner calls do not
  // depend on which component exists first.
  const std::string unit = AdsManager::instance ? AdsManager::instance->bannerAdUnitId
                                                : engine::services::Platform::Get().Settings().adUnits.banner;
  if (shown) {
    Ads().ShowBanner(unit);
  } else {
    Ads().HideBanner(unit);
  }
}

// --- panels ---

void GDPRManager::ShowCanvas(std::size_t panel) {
  for (std::size_t i = 0; i < canvases.size(); ++i) SetShown(canvases[i], i == panel);
  SetShown(bg, panel != kClosingPanel);
}

void GDPRManager::ShowFirstCanvas() {
  ShowCanvas(0);
  ShowBanner(false);
}

void GDPRManager::ShowSecondCanvas() {
  ShowCanvas(1);
  ShowBanner(false);
}

void GDPRManager::ShowThirdCanvas() {
  // The switches must match the saved answers before the panel opens, because a toggle flips what
  // the slider shows. With 1 saved but 0 showing, the first press would just save 1 again.
  if (analyticsSlider)
    analyticsSlider->SetValueWithoutNotify(static_cast<float>(SaveManager::AnalyticsSupportConsent()));
  if (advertisingSlider)
    advertisingSlider->SetValueWithoutNotify(static_cast<float>(SaveManager::AdvertisingConsent()));
  ShowCanvas(2);
  ShowBanner(false);
}

void GDPRManager::ShowFourthCanvas() {
  ShowCanvas(3);
  ShowBanner(false);
}

void GDPRManager::ShowFifthCanvas() {
  // Closing comes first: it passes the answers on and would hide the last panel if it ran
  // afterwards.
  CloseAllCanvas();
  ShowCanvas(kClosingPanel);
}

void GDPRManager::CloseAllCanvas() {
  SetShown(bg, false);
  for (const auto& panel : canvases) SetShown(panel, false);
  ShowBanner(true);
  SetConsentFlag();
}

void GDPRManager::SetConsentFlag() {
  // Only exactly 1 counts as consent, here and for analytics.
  Ads().SetHasUserConsent(SaveManager::AdvertisingConsent() == 1);
  if (SaveManager::AnalyticsSupportConsent() == 1) StartAttribution();
}

// --- buttons ---

void GDPRManager::SupportGame() {
  // Both answers must be stored before CloseAllCanvas, which reads them back through
  // SetConsentFlag.
  SaveManager::SetAnalyticsSupportConsent(1);
  SaveManager::SetAdvertisingConsent(1);
  SaveManager::SetFirstConsentShown(1);
  CloseAllCanvas();
}

void GDPRManager::Accept() {
  if (SaveManager::AnalyticsSupportConsent() == 1 && SaveManager::AdvertisingConsent() == 1) {
    CloseAllCanvas();
  } else {
    ShowFourthCanvas();
  }
}

void GDPRManager::Understand() {
  if (SaveManager::AnalyticsSupportConsent() == 1 && SaveManager::AdvertisingConsent() == 1) {
    CloseAllCanvas();
  } else {
    ShowFifthCanvas();
  }
  SaveManager::SetFirstConsentShown(1);
}

void GDPRManager::ToggleAnalytics() { SaveManager::SetAnalyticsSupportConsent(Flipped(analyticsSlider)); }
void GDPRManager::ToggleAdvertising() { SaveManager::SetAdvertisingConsent(Flipped(advertisingSlider)); }

void GDPRManager::OpenLink(std::string link) { engine::services::Platform::Get().OpenAddress(link); }

// CloseAllCanvas is not registered as an operation; the registered ways to it are SupportGame,
// Accept, Understand and ShowFifthCanvas.
void GDPRManager::Reflect(engine::TypeBuilder<GDPRManager>& t) {
  t.Field("bg", &GDPRManager::bg)
      .Field("canvases", &GDPRManager::canvases)
      .Field("analyticsSlider", &GDPRManager::analyticsSlider)
      .Field("advertisingSlider", &GDPRManager::advertisingSlider)
      .Operation("ShowFirstCanvas", &GDPRManager::ShowFirstCanvas)
      .Operation("ShowSecondCanvas", &GDPRManager::ShowSecondCanvas)
      .Operation("ShowThirdCanvas", &GDPRManager::ShowThirdCanvas)
      .Operation("ShowFourthCanvas", &GDPRManager::ShowFourthCanvas)
      .Operation("ShowFifthCanvas", &GDPRManager::ShowFifthCanvas)
      .Operation("SupportGame", &GDPRManager::SupportGame)
      .Operation("Accept", &GDPRManager::Accept)
      .Operation("Understand", &GDPRManager::Understand)
      .Operation("ToggleAnalytics", &GDPRManager::ToggleAnalytics)
      .Operation("ToggleAdvertising", &GDPRManager::ToggleAdvertising)
      .Operation("OpenLink", &GDPRManager::OpenLink);
}

}  // namespace Torvex
