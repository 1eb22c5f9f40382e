#pragma once
// The component that makes a level a horde level (on the countdown screen). Its countdown starts with
// the shot and runs in real seconds, unaffected by slow motion; at 0 the level is won with the
// kill-cam, however many horde enemies still walk. A crash into an obstacle also ends a horde level
// as a win (the bullet asks for that), and so does killing them all.
//
//   waiting (shows the full time) → counting (from onBulletShot) → stopped (level ended) | expired (wins)
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

namespace Torvex {

class HordeModeController final : public engine::Component {
 public:
  static inline engine::Ref<HordeModeController> instance;

  // --- level design data ---
  engine::Ref<engine::Text> timerDisplay;  // the whole seconds left
  float timer = 30;                        // seconds of real time

  // --- run-time state ---
  float left = 0;

  void StartTimer();
  // Stops the countdown and logs the horde mission (every end of a horde level).
  void StopTimer();
  void OnPlayback();

  static void Reflect(engine::TypeBuilder<HordeModeController>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence CountdownCo();
  void Show(float seconds);
  engine::Connections connections_;
};

}  // namespace Torvex
