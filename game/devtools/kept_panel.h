#pragma once
// The developer panels keep themselves across scene loads, and a second copy (the start scene
// loaded again) removes itself.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace Torvex {

// True when `self` is the one kept; false when it is a second copy, now being removed.
template <typename T>
bool KeepOnlyOne(engine::Ref<T>& instance, T& self) {
  if (instance && instance.Get() != &self) {
    self.world().Destroy(self.gameObject());
    return false;
  }
  instance = &self;
  self.world().KeepAcrossLoads(self.gameObject());
  return true;
}

}  // namespace Torvex
