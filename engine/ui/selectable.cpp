/*
 * Keeps the pressed state and lets the steps through by it. Press and Click need an interactable
 * control, while Release asks only whether it was pressed, so one made non-interactable while held
 * still gets its release.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_reflect.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::Press() {
  if (pressed_ || !IsInteractable()) return;
  // Set before the event runs, so a handler that calls Press again does nothing.
  pressed_ = true;
  onPressed.Invoke();
}

void Selectable::Release() {
  if (!pressed_) return;
  pressed_ = false;
  // A control hidden while held hears nothing more, like any inactive component.
  if (isActiveAndEnabled()) onReleased.Invoke();
}

void Selectable::Click() {
  if (IsInteractable()) OnClick();
}

void Selectable::PointerDown(Vec2 point) {
  Press();
  // A control that follows the pointer moves at once on touch, before any drag.
  if (pressed_ && FollowsPointer()) PointerDrag(point);
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("onPressed", &Selectable::onPressed)
      .Field("onReleased", &Selectable::onReleased)
      .State("pressed", &Selectable::pressed_);
  ui_detail::ReflectEnabled(t);
}

}  // namespace engine
