#pragma once
// The row of bullet icons of a boss battle: one icon per bullet, hidden in list order as the bullets
// are used. The first shot takes one through the level's onBulletShot; the boss battle takes one for
// every further shot, which it makes only while `bulletCount` is above 0.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class BulletCountCanvas : public engine::Component {
 public:
  static inline engine::Ref<BulletCountCanvas> instance;

  std::vector<engine::Ref<engine::GameObject>> bulletIcon;  // one per bullet, in the order they are used

  int bulletCount = 0;  // bullets left; the number of icons once the counter starts
  int bulletIndex = 0;  // the next icon to hide

  // Uses up one bullet and hides its icon; with no icon left it hides nothing.
  void TakeBullet();

  static void Reflect(engine::TypeBuilder<BulletCountCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Connections connections_;
};

}  // namespace Torvex
