/*
 * Holds six tuning numbers that begin at built-in defaults and are replaced by remote values once
 * the ad service has started. Static getters serve four of them and fall back to the defaults when
 * no manager exists, so callers need no check of their own. Each read also refreshes the panel's
 * labels and schedules three experiment events. The panel only displays the numbers; nothing here
 * edits them.
 */
#include "game/services/max_variables_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/progress/general_format.h"
#include "game/services/ad_service.h"
#include "game/services/app_events.h"
#include "game/services/remote_number.h"

namespace Torvex {
namespace {

// A label that is not assigned is skipped, so the panel works with some or all of them missing.
void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

void MaxVariablesManager::Awake() {
  // One per run: it must stay reachable for its readers after the service has started.
  if (instance && instance.Get() != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  world().KeepAcrossLoads(gameObject());
  // Filled in before subscribing: readers get these until the service starts, and they cannot
  // overwrite numbers that have already been read.
  ad_frequency = kDefaultAdFrequency;
  ad_start = kDefaultAdStart;
  sensitivity = kDefaultSensitivity;
  size = kDefaultSize;
  ad_reset = kDefaultAdReset;
  gun_meta = kDefaultGunMeta;
  // The configuration does not matter here: only that the service has started.
  initialized_ = Ads().onInitialized.Attach(
      [this](const engine::services::AdServiceConfiguration&) { ReadVariables(); });
}

void MaxVariablesManager::OnDestroy() {
  // Only the registered manager clears the reference; a duplicate's removal leaves it alone. Once
  // it is cleared, the getters return the defaults again.
  if (instance.Get() == this) instance = nullptr;
}

float MaxVariablesManager::AdFrequency() { return instance ? instance->ad_frequency : kDefaultAdFrequency; }
float MaxVariablesManager::AdStart() { return instance ? instance->ad_start : kDefaultAdStart; }
float MaxVariablesManager::AdReset() { return instance ? instance->ad_reset : kDefaultAdReset; }
float MaxVariablesManager::GunMeta() { return instance ? instance->gun_meta : kDefaultGunMeta; }

void MaxVariablesManager::ReadVariables() {
  auto& service = Ads();
  const std::string adStartText = service.GetVariable("ad_start", "");
  const std::string adFrequencyText = service.GetVariable("ad_frequency", "");
  const std::string sensitivityText = service.GetVariable("sensitivity", "");
  const std::string sizeText = service.GetVariable("size", "");
  const std::string adResetText = service.GetVariable("ad_reset", "");
  (void)service.GetVariable("rv_order", "");  // asked for, its value is not kept
  const std::string gunMetaText = service.GetVariable("gun_meta", "");

  // Each number falls back separately, so an unreadable "ad_start" does not affect "ad_frequency".
  // The fallback is the built-in default, not the value from an earlier read.
  ad_start = ParseRemoteNumber(adStartText).value_or(kDefaultAdStart);
  ad_frequency = ParseRemoteNumber(adFrequencyText).value_or(kDefaultAdFrequency);
  sensitivity = ParseRemoteNumber(sensitivityText).value_or(kDefaultSensitivity);
  size = ParseRemoteNumber(sizeText).value_or(kDefaultSize);
  ad_reset = ParseRemoteNumber(adResetText).value_or(kDefaultAdReset);
  gun_meta = ParseRemoteNumber(gunMetaText).value_or(kDefaultGunMeta);

  UpdateDisplay();
  // If the service reports a start again while the events are still waiting, the old sequence is
  // dropped, so that wait does not end in two sets of events.
  StopSequence("LogEvents");
  StartSequence("LogEvents", LogEvents());
}

void MaxVariablesManager::UpdateDisplay() {
  SetText(adFrequencyDisplay, "ad_frequency: " + GeneralFormat(ad_frequency));
  SetText(adStartDisplay, "ad_start: " + GeneralFormat(ad_start));
  SetText(sensitivityDisplay, "sensitivity: " + GeneralFormat(sensitivity));
  SetText(sizeDisplay, "size: " + GeneralFormat(size));
  SetText(adResetDisplay, "ad_reset: " + GeneralFormat(ad_reset));
  SetText(gunMetaDisplay, "gun_meta" + GeneralFormat(gun_meta));
}

// A press opens the panel only when gesture_ reports the gesture as complete; other presses just
// feed it.
void MaxVariablesManager::Tap() {
  if (gesture_.Tap(*this)) OpenPanel();
}

void MaxVariablesManager::OpenPanel() {
  // The labels are otherwise written only after a remote read, so a panel opened before the
  // service starts would show stale text instead of the defaults.
  UpdateDisplay();
  if (panel) panel->SetActive(true);
  // The button and the panel swap places, and ClosePanel reverses both. Change them together, or
  // the panel could be left with no way back in.
  if (panelButton) panelButton->SetActive(false);
}

void MaxVariablesManager::ClosePanel() {
  if (panel) panel->SetActive(false);
  if (panelButton) panelButton->SetActive(true);
}

// The numbers are taken when the wait is over, not when the sequence starts, so a change during
// the delay is what gets logged. The three events then go out together, in this order.
engine::Sequence MaxVariablesManager::LogEvents() {
  co_await engine::WaitEndOfFrame{};
  co_await engine::WaitSeconds{kExperimentDelaySeconds};
  LogSize();
  LogInterstitial();
  LogSensitivity();
}

void MaxVariablesManager::LogSize() { LogExperiment(ExperimentValue::Size, size); }
void MaxVariablesManager::LogInterstitial() { LogExperiment(ExperimentValue::AdFrequency, ad_frequency); }
void MaxVariablesManager::LogSensitivity() { LogExperiment(ExperimentValue::Sensitivity, sensitivity); }

// The six numbers are registered as state and the scene references as fields. The tap count lives
// inside gesture_, so it is exposed through a getter function instead of a member pointer.
void MaxVariablesManager::Reflect(engine::TypeBuilder<MaxVariablesManager>& t) {
  t.State("ad_frequency", &MaxVariablesManager::ad_frequency)
      .State("ad_start", &MaxVariablesManager::ad_start)
      .State("sensitivity", &MaxVariablesManager::sensitivity)
      .State("size", &MaxVariablesManager::size)
      .State("ad_reset", &MaxVariablesManager::ad_reset)
      .State("gun_meta", &MaxVariablesManager::gun_meta)
      .Field("adFrequencyDisplay", &MaxVariablesManager::adFrequencyDisplay)
      .Field("adStartDisplay", &MaxVariablesManager::adStartDisplay)
      .Field("sensitivityDisplay", &MaxVariablesManager::sensitivityDisplay)
      .Field("sizeDisplay", &MaxVariablesManager::sizeDisplay)
      .Field("adResetDisplay", &MaxVariablesManager::adResetDisplay)
      .Field("gunMetaDisplay", &MaxVariablesManager::gunMetaDisplay)
      .Field("panel", &MaxVariablesManager::panel)
      .Field("panelButton", &MaxVariablesManager::panelButton)
      .Property("tapCount", [](const MaxVariablesManager& m) { return m.gesture_.tapCount; })
      .Operation("Tap", &MaxVariablesManager::Tap)
      .Operation("OpenPanel", &MaxVariablesManager::OpenPanel)
      .Operation("ClosePanel", &MaxVariablesManager::ClosePanel);
}

}  // namespace Torvex
