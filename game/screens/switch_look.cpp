/*
 * Derives the background, the handle picture and the handle position afresh from the slider's
 * value in every LateUpdate, keeping no state of its own.
 */
#include "game/screens/switch_look.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace Torvex {

void SwitchLook::LateUpdate() {
  const auto* slider = gameObject().GetComponent<engine::Slider>();
  if (slider == nullptr) return;
  // Only exactly 1 counts as on; a value in between, such as 0.5, looks off.
  const bool on = slider->value() == 1;
  if (auto* background = gameObject().GetComponent<engine::Image>()) {
    // A picture missing from the template leaves the present sprite in place instead of blanking
    // it.
    if (const auto& sprite = on ? onBackground : offBackground) background->sprite = sprite;
  }
  if (!handle) return;
  if (const auto& sprite = on ? onHandle : offHandle) handle->sprite = sprite;
  if (auto* rect = handle->gameObject().GetComponent<engine::RectTransform>())
    rect->anchoredPosition.x = on ? handleTravel : -handleTravel;
}

void SwitchLook::Reflect(engine::TypeBuilder<SwitchLook>& t) {
  t.Field("handle", &SwitchLook::handle)
      .Field("onBackground", &SwitchLook::onBackground)
      .Field("offBackground", &SwitchLook::offBackground)
      .Field("onHandle", &SwitchLook::onHandle)
      .Field("offHandle", &SwitchLook::offHandle)
      .Field("handleTravel", &SwitchLook::handleTravel);
}

}  // namespace Torvex
