#pragma once
// The remote tuning values, read from the ad service's variable service once it has started. Until
// then (and for a variable that is absent or not a number) each field holds its default. The values
// are not stored: every run starts from the defaults. Five seconds after the read, three
// "Experiment" events report size, ad_frequency and sensitivity.
//
// Readers go through the static accessors, which give the default when no manager exists.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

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

  // The values as readers see them: the manager's, or the default without one.
  static float AdFrequency();
  static float AdStart();
  static float AdReset();
  static float GunMeta();

  void UpdateDisplay();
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
};

}  // namespace Torvex
