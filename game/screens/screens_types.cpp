/*
 * Enters the screen components in the engine's type registry in one straight pass, each under a
 * string equal to its class name. Besides the components it adds one record type and one static
 * operation, which calls straight into AndroidManager and needs no screen to exist.
 */
#include "game/screens/screens_types.h"

#include "engine/core/reflect.h"
#include "game/screens/android_review_prompt_canvas.h"
#include "game/screens/bullet_count_canvas.h"
#include "game/screens/button_feedback.h"
#include "game/screens/enemy_count_canvas.h"
#include "game/screens/fps_canvas.h"
#include "game/screens/haptic_feedback.h"
#include "game/screens/switch_look.h"
#include "game/screens/user_settings_canvas.h"

namespace Torvex {

void RegisterScreensTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.RegisterComponent<EnemyCountCanvas>("EnemyCountCanvas");
  registry.RegisterComponent<BulletCountCanvas>("BulletCountCanvas");
  registry.RegisterComponent<FPSCanvas>("FPSCanvas");
  // SliderSettings is nested in UserSettingsCanvas and is entered as a record, not a component, so
  // it carries a dotted name of its own.
  registry.RegisterRecord<UserSettingsCanvas::SliderSettings>("UserSettingsCanvas.SliderSettings");
  registry.RegisterComponent<UserSettingsCanvas>("UserSettingsCanvas");
  registry.RegisterComponent<ButtonSound>("ButtonSound");
  registry.RegisterComponent<ButtonPressAnimHandler>("ButtonPressAnimHandler");
  registry.RegisterComponent<ButtonPressLook>("ButtonPressLook");
  registry.RegisterComponent<SwitchLook>("SwitchLook");
  registry.RegisterComponent<AndroidReviewPromptCanvas>("AndroidReviewPromptCanvas");
  // A developer's way to check the vibration switch from a scenario.
  registry.RegisterStaticOperation("AndroidManager", "HapticFeedback",
                                   [] { AndroidManager::HapticFeedback(); });
}

}  // namespace Torvex
