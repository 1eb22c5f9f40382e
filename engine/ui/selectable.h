#pragma once
// The base of every control the finger uses: buttons, sliders, scroll bars.
//
// A press runs in this order, whoever drives it (the event system for the pointer, PressControl for
// the headless runner):
//   Press    the pointer went down on the control: pressed() becomes true, onPressed runs
//   Release  the pointer that pressed it went up, or became a drag of a scroll view: pressed() becomes
//            false, onReleased runs
//   Click    the pointer went up over the control it pressed: the control acts (a button runs onClick)
// A control that is not interactable, disabled, inactive, or under a CanvasGroup that refuses
// interaction takes no press. Disabling or hiding a pressed control clears its pressed state.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_call.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;
  UiEvent<> onPressed;
  UiEvent<> onReleased;

  // Interactable, active and enabled, and no CanvasGroup above refuses interaction.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }

  void Press();
  void Release();
  void Click();

  // The pointer's part: where it went down, and where it went while held (for controls that follow
  // the finger, like a slider's handle). Points are reference pixels.
  void PointerDown(Vec2 point);
  virtual bool FollowsPointer() const { return false; }
  virtual void PointerDrag(Vec2 /*point*/) {}

  static void Reflect(TypeBuilder<Selectable>& t);

 protected:
  virtual void OnClick() {}
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
