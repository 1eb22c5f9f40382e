#pragma once
// The tutorial panel the level flow creates at every level start. It belongs to aiming: it hides when
// the shot is fired (the bullet, the golden gun) and whenever a screen that covers the level opens
// (win, lose; the gun armory, the offers and the gear screen through `instance`), so it never stays
// over flight, the kill-cam or a screen's buttons.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class TutorialCanvas : public engine::Component {
 public:
  static inline engine::Ref<TutorialCanvas> instance;

  // Removes the tutorial panel.
  void CloseCanvas();
  // Hides / shows the panel again (screens that cover the level for a while).
  void Hide();
  void Show();
  // A screen that covers the level has opened: the panel, if any, hides.
  static void HideUnderCoveringScreen();

  static void Reflect(engine::TypeBuilder<TutorialCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Connections connections_;
};

}  // namespace Torvex
