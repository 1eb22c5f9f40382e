#pragma once
// The golden gun offer. The level flow starts the golden gun at the beginning of a level the player
// skipped on the lose screen; the kill-cam asks whether the golden gun was used. Until the offer is
// built, `instance` stays absent and both are skipped.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/services/ad_types.h"

namespace Torvex {

class GoldenGunCanvas : public engine::Component {
 public:
  static inline engine::Ref<GoldenGunCanvas> instance;

  bool ggPressed = false;  // the golden gun has been activated in this level

  // The offer's reward step; neither argument is used.
  virtual void StartGoldenExperience(const std::string& /*adUnitId*/,
                                     const engine::services::AdReward& /*reward*/) {}
};

}  // namespace Torvex
