#pragma once
// The remote tuning values read from the ad service's variable service. Until the manager is built,
// `instance` stays absent and readers use the defaults (gun_meta 1: the gun feature is on).
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Torvex {

class MaxVariablesManager : public engine::Component {
 public:
  static inline engine::Ref<MaxVariablesManager> instance;

  float gun_meta = 1;  // exactly 1 switches the gun armory and the gun-unlocked offer on
};

}  // namespace Torvex
