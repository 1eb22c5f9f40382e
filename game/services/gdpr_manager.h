#pragma once
// The consent flow, one per run (start scene, kept across loads; a second one removes itself).
//
// When the ad service has started it learns whether a consent dialog applies where the player is.
// Where it applies (`isInEu`), a first run, or a run after a consent was refused, walks the player
// through the panels: 1 welcome, 2 details, 3 the two switches, 4 "are you sure", 5 the closing note
// (shown without the dark background). The banner stays hidden while a panel is open. Each time the
// flow closes it passes the advertising consent to the ad service and, with analytics consent,
// starts attribution. Where no consent dialog applies, attribution starts at once and the ad
// service's consent flag is left alone.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/services/ad_types.h"
#include "engine/ui/slider.h"

namespace Torvex {

class GDPRManager : public engine::Component {
 public:
  static inline engine::Ref<GDPRManager> instance;
  // Whether consent applies in the player's region; recomputed each run.
  static inline bool isInEu = false;

  // --- level design data (template) ---
  engine::Ref<engine::GameObject> bg;                     // behind panels 1–4
  std::vector<engine::Ref<engine::GameObject>> canvases;  // the five panels, in order
  engine::Ref<engine::Slider> analyticsSlider;            // panel 3, 0 or 1
  engine::Ref<engine::Slider> advertisingSlider;

  void ShowFirstCanvas();
  void ShowSecondCanvas();
  // The consent settings; the settings screen opens it too.
  void ShowThirdCanvas();
  void ShowFourthCanvas();
  void ShowFifthCanvas();
  void SupportGame();
  void Accept();
  void Understand();
  void ToggleAnalytics();
  void ToggleAdvertising();
  void OpenLink(std::string link);

  static void Reflect(engine::TypeBuilder<GDPRManager>& t);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnServiceInitialized(const engine::services::AdServiceConfiguration& configuration);
  void ShowCanvas(std::size_t panel);
  void CloseAllCanvas();
  void SetConsentFlag();
  static void ShowBanner(bool shown);

  engine::Connection initialized_;
};

}  // namespace Torvex
