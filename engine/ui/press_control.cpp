/*
 * Runs the whole tap within one call; Click checks the control again, so an onPressed handler that
 * disables it prevents the click although the result is still true.
 */
#include "engine/ui/press_control.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/selectable.h"

namespace engine {

bool PressControl(GameObject& object) {
  Selectable* control = object.GetComponent<Button>();
  if (control == nullptr) control = object.GetComponent<Selectable>();
  if (control == nullptr || !IsShown(object) || !control->IsInteractable()) return false;
  control->Press();
  control->Release();
  control->Click();
  return true;
}

}  // namespace engine
