/*
 * Turns a haptic pulse into a count and, when tracing is on, a trace line.
 */
#include "engine/services/haptics.h"

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"

namespace engine::services {

const char* ToString(HapticType type) {
  switch (type) {
    case HapticType::kVirtualKey:
      return "VIRTUAL_KEY";
    case HapticType::kLongPress:
      return "LONG_PRESS";
    case HapticType::kKeyboardTap:
      return "KEYBOARD_TAP";
    case HapticType::kConfirm:
      return "CONFIRM";
    case HapticType::kReject:
      return "REJECT";
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // about an enumerator left out above.
  return "?";
}

bool Haptics::Perform(HapticType type) {
  ++performed_;
  // Tested first so that no JSON is built when nobody is tracing.
  if (trace::Enabled()) trace::Emit("haptic", {{"type", ToString(type)}});
  return true;
}

}  // namespace engine::services
