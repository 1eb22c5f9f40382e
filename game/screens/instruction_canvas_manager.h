#pragma once
// The full-screen tap-to-shoot overlay: the player's one tap per level fires the bullet. On the first
// level the tap also shows, for 0.5 s of scaled time (long in real time, in slow motion), the hint
// that dragging bends the bullet.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class InstructionCanvasManager : public engine::Component {
 public:
  static constexpr float kDragHintSeconds = 0.5f;

  // --- level design data ---
  engine::Ref<engine::GameObject> tapToShoot;   // the hint and full-screen button
  engine::Ref<engine::GameObject> dragToCurve;  // the drag-to-bend hint

  // --- run-time state ---
  bool tutShown = false;     // the tap has been taken
  bool gameStarted = false;  // the overlay is up

  // Bound to the full-screen button: fires the shot (once per level).
  void TapToShoot();

  static void Reflect(engine::TypeBuilder<InstructionCanvasManager>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  float hintSecondsLeft_ = 0;  // scaled seconds the drag hint stays up
};

}  // namespace Torvex
