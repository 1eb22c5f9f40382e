#pragma once
// The "HEADSHOT!" / "+20" popup over a killed enemy: it rises and fades out within a second of real
// time (slow motion does not hold it up) and then removes itself. A popup of the live shot goes when
// the kill-cam starts, which raises its own. It never covers the HUD along the top of the screen (the
// coins, the enemies left, the level, the kill-cam's "REPLAY"): a popup whose top would reach into
// that band (or, in a horde level, the countdown just below it) is moved down, along the camera's up,
// until it does not; one at the side of the view is moved in until the whole of it shows.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"

namespace Torvex {

class KillPopup : public engine::Component {
 public:
  // --- level design data ---
  float lifetime = 0.9f;   // real seconds from appearing to gone
  float riseSpeed = 0.8f;  // world units per real second
  float fadeShare = 0.5f;  // the last share of the lifetime fades it out
  // The share of the screen's height, from its top, that popups keep clear of: the top HUD reaches
  // 440 of the 1920 reference pixels.
  float hudTop = 0.24f;

  // --- run-time state ---
  float age = 0;               // real seconds
  bool returnsToPool = false;  // switched off instead of removed at the end (EffectPool's copies)

  static void Reflect(engine::TypeBuilder<KillPopup>& t);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Finish();
  // The highest a popup spanning [left, right] (reference pixels across) may reach on the screen.
  float TopLimit(float left, float right) const;

  engine::Ref<engine::CanvasGroup> group_;
  engine::Connections connections_;
};

}  // namespace Torvex
