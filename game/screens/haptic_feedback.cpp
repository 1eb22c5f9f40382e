#include "game/screens/haptic_feedback.h"

#include "engine/services/platform.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

// What the phone's haptic manager keeps: the feedback constant the game performs. Made on first use.
struct HapticManager {
  engine::services::HapticType constant = engine::services::HapticType::kVirtualKey;

  bool Perform() const { return engine::services::Platform::Get().GetHaptics().Perform(constant); }
};

const HapticManager& Manager() {
  static const HapticManager manager;
  return manager;
}

}  // namespace

void HapticFeedback::Generate(UIFeedbackType /*type*/) {
  if (SaveManager::HapticsOn() == 0) return;
  // Nothing to perform for a typed request on this platform.
}

bool AndroidManager::HapticFeedback() {
  if (SaveManager::HapticsOn() == 0) return false;
  return Manager().Perform();
}

}  // namespace Torvex
