#pragma once
// The animated game title, shown on the first level after the app was launched only. It animates at
// normal pace even in slow motion and goes away when the bullet is fired (its animation flag "show").
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/animator.h"

namespace Torvex {

class TitleCanvas : public engine::Component {
 public:
  engine::Ref<engine::GameObject> button;  // the title's button area (level design data)
  engine::Ref<engine::Animator> anim;      // its own animator, taken when created

  // Handler of the level flow's onBulletShot: lets the animation take the title away.
  void CloseTitle();

  static void Reflect(engine::TypeBuilder<TitleCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Connection bulletShot_;
};

}  // namespace Torvex
