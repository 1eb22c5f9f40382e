/*
 * Feeds one frame's pointer state through down, move and up steps and keeps the press between
 * frames. PointerDown picks the control and scroll view under the finger, and the later steps work
 * on those two until release, wherever the pointer goes. A press belongs either to the control or,
 * past the drag threshold, to the scroll view.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

void EventSystem::InputStage(World& world) {
  // overUi_ stays set through the whole release frame, so the reset waits until the next one
  // begins.
  if (releasedLastFrame_) {
    releasedLastFrame_ = false;
    overUi_ = false;
  }
  const Input* input = world.GetModule<Input>();
  if (input == nullptr) return;
  PrepareUiHitTest(world);
  const Vec2 point = input->mousePosition();
  const bool down = input->GetMouseButtonDown();
  const bool up = input->GetMouseButtonUp();
  if (down && up) {
    // Both in one frame: held now means it went up first and down again.
    if (input->GetMouseButton()) {
      PointerUp(world, point);
      PointerDown(world, point);
    } else {
      PointerDown(world, point);
      PointerUp(world, point);
    }
  } else if (down) {
    PointerDown(world, point);
  } else if (up) {
    // Movement in the release frame counts first, so a fast swipe can still become a drag instead
    // of a click.
    if (held_ && point != lastPoint_) PointerMove(point);
    PointerUp(world, point);
  } else if (held_ && point != lastPoint_) {
    PointerMove(point);
  }
}

void EventSystem::PointerDown(World& world, Vec2 point) {
  held_ = true;
  dragging_ = false;
  // A new press in the frame of a release cancels the pending reset, which would otherwise clear
  // overUi_ with the finger down.
  releasedLastFrame_ = false;
  downPoint_ = lastPoint_ = point;
  const UiHit hit = RaycastUi(world, point);
  overUi_ = static_cast<bool>(hit);
  pressed_ = hit.control;
  scroll_ = hit.scrollRect;
  if (Selectable* control = pressed_.Get()) control->PointerDown(point);
}

void EventSystem::PointerMove(Vec2 point) {
  lastPoint_ = point;
  Selectable* control = pressed_.Get();
  if (control && control->FollowsPointer()) {
    if (control->pressed()) control->PointerDrag(point);
    return;
  }
  ScrollRect* scroll = scroll_.Get();
  if (scroll == nullptr) return;
  if (!dragging_) {
    // A distance of exactly 10 pixels is still a press; 10.5 starts a drag.
    if ((point - downPoint_).Length() <= kDragThreshold || !scroll->isActiveAndEnabled() ||
        !scroll->horizontal)
      return;
    dragging_ = true;
    if (control) {
      control->Release();
      // Forgetting the control here keeps the later release from clicking it.
      pressed_ = nullptr;
    }
    scroll->BeginDrag(point);
  }
  scroll->Drag(point);
}

void EventSystem::PointerUp(World& world, Vec2 point) {
  held_ = false;
  releasedLastFrame_ = true;
  lastPoint_ = point;
  if (Selectable* control = pressed_.Get()) {
    // Read before Release() ends the press, because only a control still pressed at this point may
    // click.
    const bool wasPressed = control->pressed();
    control->Release();
    if (wasPressed && !dragging_ && RaycastUi(world, point).control == control) control->Click();
  }
  if (ScrollRect* scroll = scroll_.Get(); scroll && dragging_) scroll->EndDrag(point);
  pressed_ = nullptr;
  scroll_ = nullptr;
  dragging_ = false;
}

}  // namespace engine
