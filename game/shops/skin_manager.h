#pragma once
// The look's event hub: screens that change what is worn call UpdateAllSkins, and every skin
// controller (and the perks) re-applies the stored IDs. One lives per level scene and must wake
// before any controller starts.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class SkinManager : public engine::Component {
 public:
  using SkinHandler = engine::Event<>;

  static inline engine::Ref<SkinManager> instance;

  SkinHandler onSkinUpdate;

  // Raises onSkinUpdate (also traced as the event "onSkinUpdate").
  void UpdateAllSkins();

  static void Reflect(engine::TypeBuilder<SkinManager>& t);

 protected:
  void Awake() override;
};

// Raises the live hub's update; nothing without one.
void UpdateAllSkinsIfAny();

}  // namespace Torvex
