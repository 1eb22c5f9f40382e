#pragma once
// The boss battle's reload cycle; its presence makes a level a boss level. A shot that hits the boss
// or crashes into an obstacle ends; while the boss lives and bullets are left, the gun fires the next
// bullet about a second (real time) later and the player steers again. A shot that ends with no
// bullet left and the boss alive loses the level.
//
//   flying → ended (bulletHit) → reloading (three waits) → flying … → boss dead (won) | no bullet (lost)
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "game/world/boss_health.h"

namespace Torvex {

class BossBattleManager : public engine::Component {
 public:
  static inline engine::Ref<BossBattleManager> instance;

  engine::Ref<BossHealth> boss;  // level design data

  // The shot has ended (a boss hit or a crash): starts the reload cycle once per shot.
  virtual void OnBulletHit();

  static void Reflect(engine::TypeBuilder<BossBattleManager>& t);

 protected:
  void Awake() override;

 private:
  engine::Sequence ReloadCo();

  bool bulletHit = false;
};

}  // namespace Torvex
