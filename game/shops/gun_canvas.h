#pragma once
// The gun armory screen. What the snap carousel needs of it now: `instance` and the page report.
// Until the armory is built, `instance` stays absent and the carousel's report is skipped.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Torvex {

class GunCanvas : public engine::Component {
 public:
  static inline engine::Ref<GunCanvas> instance;

  // The carousel of the shown category has come to rest on page `index`.
  virtual void UpdateGunDisplayIndex(int /*index*/) {}
};

}  // namespace Torvex
