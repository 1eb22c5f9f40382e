#pragma once
// The vibration calls of the game. At each vibrating moment the game calls HapticFeedback::Generate
// with the kind of feedback and then AndroidManager::HapticFeedback(), which performs the one pulse
// the device gives (the view's key-press tick); both honour the player's vibration switch
// (SaveManager::HapticsOn()). A won level calls Generate alone, which does not vibrate.
namespace Torvex {

enum class UIFeedbackType {
  Selection = 0,
  ImpactLight = 1,
  ImpactMedium = 2,
  ImpactHeavy = 3,
  Success = 4,
  Warning = 5,
  Error = 6,
};

class HapticFeedback {
 public:
  HapticFeedback() = delete;
  // The general request with a kind of feedback. It reads the vibration switch; this platform has
  // no vibration for it: the pulse comes from AndroidManager::HapticFeedback().
  static void Generate(UIFeedbackType type);
};

class AndroidManager {
 public:
  AndroidManager() = delete;
  // Vibrates once if the player allows it; true when the vibration was performed, false when the
  // switch is off (nothing vibrates then).
  static bool HapticFeedback();
};

}  // namespace Torvex
