#pragma once
// The boss battle's reload cycle. Its presence makes a level a boss level: the bullet hands every boss
// hit and every crash to it. Until the boss battle is built, `instance` stays absent.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Torvex {

class BossBattleManager : public engine::Component {
 public:
  static inline engine::Ref<BossBattleManager> instance;

  virtual void OnBulletHit() {}
};

}  // namespace Torvex
