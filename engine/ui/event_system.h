#pragma once
// Turns the pointer into presses, clicks and drags of UI controls.
//
// A world module that reads engine::Input in the Input stage, so it must be added to the world AFTER
// the Input module (modules run in the order they were added): then, within one frame, Input has
// taken in the pointer, this module has delivered presses, clicks and drag hooks, and Update code
// sees both. Added before Input it would act on the previous frame's pointer.
//
// Input's positions are taken as reference pixels: the headless runner feeds them so, and the desktop
// front-end converts window pixels with a Letterbox (letterbox.h) before feeding Input.
//
// Pointer rules (see hit_test.h for what a point touches):
//   down   the touched control is pressed (a slider also jumps to the finger)
//   move   a slider or scroll bar that was pressed follows the finger; otherwise, once the pointer is
//          more than kDragThreshold pixels from where it went down over a scroll view, the press
//          becomes a drag: the pressed control is released without a click, then the scroll view's
//          begin-drag and drag hooks run, and drag hooks run at every later move
//   up     the pressed control is released, and clicked when the pointer is still over it; a drag
//          ends (end-drag hook)
// A press and release within one frame is a full tap.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world_module.h"

namespace engine {

class Selectable;
class ScrollRect;

class EventSystem final : public WorldModule {
 public:
  static constexpr float kDragThreshold = 10;  // reference pixels

  void InputStage(World& world) override;

  // True from the frame the pointer went down over a UI element that takes touches until the frame it
  // goes up (both included): gameplay ignores such a tap.
  bool IsPointerOverControl() const { return overUi_; }
  Selectable* pressedControl() const { return pressed_.Get(); }
  ScrollRect* draggedScrollRect() const { return dragging_ ? scroll_.Get() : nullptr; }
  Vec2 pressPosition() const { return downPoint_; }

 private:
  void PointerDown(World& world, Vec2 point);
  void PointerMove(Vec2 point);
  void PointerUp(World& world, Vec2 point);

  Ref<Selectable> pressed_;
  Ref<ScrollRect> scroll_;
  Vec2 downPoint_{};
  Vec2 lastPoint_{};
  bool held_ = false;
  bool dragging_ = false;
  bool overUi_ = false;
  bool releasedLastFrame_ = false;
};

}  // namespace engine
