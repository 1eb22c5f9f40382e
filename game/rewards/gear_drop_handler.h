#pragma once
// A level's gear drop. The level flow asks it, after the kill-cam, whether an item is ready and opens
// its screen. Until gear drops are built, `instance` stays absent and the level flow skips it.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Torvex {

class GearDropHandler : public engine::Component {
 public:
  static inline engine::Ref<GearDropHandler> instance;

  // True when there is nothing left to offer.
  virtual bool GearUnlocked() { return true; }
  virtual void OpenGearDropCanvas() {}
};

}  // namespace Torvex
