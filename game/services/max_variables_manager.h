#pragma once
// The remote tuning values, read from the ad service's variable service once it has started. Until
// then (and for a variable that is absent or not a number) each field holds its default. The values
// are not stored: every run starts from the defaults. Five seconds after the read, three
// "Experiment" events report size, ad_frequency and sensitivity.
//
// Readers go through the static accessors, which give the default when no manager exists.
//
// The developer panel shows the values as they are now. Like the game's other developer panels it
// hides behind an inconspicuous button (`panelButton`) and opens after ten quick taps on it
// (TenTapGesture); a tap on the open panel closes it and brings the button back.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"
#include "game/devtools/ten_tap_gesture.h"

namespace Torvex {

class MaxVariablesManager : public engine::Component {
 public:
  static inline engine::Ref<MaxVariablesManager> instance;

  static constexpr float kDefaultAdFrequency = 15;
  static constexpr float kDefaultAdStart = 1;
  static constexpr float kDefaultSensitivity = 0.015f;
  static constexpr float kDefaultSize = 0;
  static constexpr float kDefaultAdReset = 1;
  static constexpr float kDefaultGunMeta = 1;
  static constexpr float kExperimentDelaySeconds = 5;  // scaled time

  float ad_frequency = kDefaultAdFrequency;  // minimum seconds between interstitials
  float ad_start = kDefaultAdStart;          // interstitials only after levels above this
  float sensitivity = kDefaultSensitivity;   // shown and reported only
  float size = kDefaultSize;                 // shown and reported only
  float ad_reset = kDefaultAdReset;          // exactly 1: a paid video restarts the cool-down
  float gun_meta = kDefaultGunMeta;          // exactly 1 switches the gun armory on

  // --- developer panel (template) ---
  engine::Ref<engine::Text> adFrequencyDisplay;
  engine::Ref<engine::Text> adStartDisplay;
  engine::Ref<engine::Text> sensitivityDisplay;
  engine::Ref<engine::Text> sizeDisplay;
  engine::Ref<engine::Text> adResetDisplay;
  engine::Ref<engine::Text> gunMetaDisplay;
  engine::Ref<engine::GameObject> panel;        // holds the texts; hidden until opened
  engine::Ref<engine::GameObject> panelButton;  // the hidden tap button that opens it

  // The values as readers see them: the manager's, or the default without one.
  static float AdFrequency();
  static float AdStart();
  static float AdReset();
  static float GunMeta();

  void UpdateDisplay();
  // Bound to `panelButton`: the tenth quick tap opens the panel.
  void Tap();
  void OpenPanel();
  // Bound to the open panel.
  void ClosePanel();
  const TenTapGesture& gesture() const { return gesture_; }
  void LogSize();
  void LogInterstitial();
  void LogSensitivity();

  static void Reflect(engine::TypeBuilder<MaxVariablesManager>& t);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ReadVariables();
  engine::Sequence LogEvents();

  engine::Connection initialized_;
  TenTapGesture gesture_;
};

}  // namespace Torvex
