#pragma once
// The component that makes a level a horde level; others only test whether it exists. Until horde
// levels are built, `instance` stays absent.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Torvex {

class HordeModeController : public engine::Component {
 public:
  static inline engine::Ref<HordeModeController> instance;
};

}  // namespace Torvex
