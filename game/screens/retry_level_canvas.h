#pragma once
// The small always-present retry button. The level flow creates it at every level start; its panel
// is hidden until the bullet is fired, so the player can give up a shot that is going wrong.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class RetryLevelCanvas : public engine::Component {
 public:
  engine::Ref<engine::GameObject> content;  // the retry button panel (level design data)

  // Bound to its button: reloads the level (LevelManager::ReplayLevel()).
  void RetryLevel();
  // Handler of the level flow's onBulletShot: shows the panel.
  void ShowContent();

  static void Reflect(engine::TypeBuilder<RetryLevelCanvas>& t);

 protected:
  void Start() override;

 private:
  engine::Connections connections_;
};

}  // namespace Torvex
