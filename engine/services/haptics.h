#pragma once
// The device's haptic feedback. Each pulse records a trace line of kind "haptic" with {"type"};
// the headless and desktop builds have nothing to vibrate, so the line is the whole effect.
namespace engine::services {

// The kinds of feedback a view can perform, named as the trace shows them.
enum class HapticType {
  kVirtualKey,   // "VIRTUAL_KEY": the short tick of a key press
  kLongPress,    // "LONG_PRESS"
  kKeyboardTap,  // "KEYBOARD_TAP"
  kConfirm,      // "CONFIRM"
  kReject,       // "REJECT"
};

const char* ToString(HapticType type);

class Haptics {
 public:
  // True when the pulse was performed.
  bool Perform(HapticType type);
  int PerformedCount() const { return performed_; }

 private:
  int performed_ = 0;
};

}  // namespace engine::services
