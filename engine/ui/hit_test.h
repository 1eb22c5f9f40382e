#pragma once
// Which UI element a screen point (reference pixels) touches.
//
// Only elements of screen-space canvases take touches, and only when their object is active, every
// canvas above them is enabled and no CanvasGroup above lets touches through. An element takes a
// touch inside its rectangle when it has a RectTransform (or is a root canvas: the whole screen) and
// is one of: an enabled Image or Text with raycastTarget, an enabled interactable control (Button,
// Slider, Scrollbar), an enabled ScrollRect. The top-most wins: the highest canvas sorting order,
// then whatever draws later — later siblings and deeper children on top of earlier ones.
//
// The touched element hands the press to the nearest control at or above it (a button's label
// presses the button); a control that is not interactable swallows it. It hands a drag to the
// nearest enabled scroll view at or above it, unless the pressed control follows the finger itself
// (a slider's handle).
#include "engine/core/math.h"

namespace engine {

class World;
class GameObject;
class Selectable;
class ScrollRect;

struct UiHit {
  GameObject* element = nullptr;     // the top-most element under the point
  Selectable* control = nullptr;     // the control that takes the press, if any
  ScrollRect* scrollRect = nullptr;  // the scroll view that takes a drag, if any
  explicit operator bool() const { return element != nullptr; }
};

UiHit RaycastUi(const World& world, Vec2 point);
// Gives the touch test room for every object of `world`, so that a finger coming down allocates
// nothing: the event system calls it every frame, and it allocates only in a frame where the world
// has grown past that room (a level loading).
void PrepareUiHitTest(const World& world);

// The control a press at `point` would use (what the desktop mouse points at), or nullptr.
GameObject* FindControlAt(const World& world, Vec2 point);

// Whether `object` is on screen as far as the UI knows: active in the hierarchy, under at least one
// canvas, and every canvas above it enabled.
bool IsShown(const GameObject& object);

}  // namespace engine
