#pragma once
// Where a UI element sits: a rectangle placed inside its parent's rectangle by anchors, a pivot, an
// offset and a size, as level designers of commercial engines know it.
//
//   anchorMin/anchorMax  fractions (0…1) of the parent's rectangle that the corners follow
//                        (equal: a fixed-size element; 0 and 1: stretched with the parent)
//   pivot                the point of the element (0…1 of its own size) that anchoredPosition places
//                        and that scaling keeps still
//   anchoredPosition     pixels from the anchors' reference point to the pivot
//   sizeDelta            the size beyond the anchors' span (for equal anchors: the size itself)
//
// The parent rectangle is the nearest ancestor's with a RectTransform, and a screen-space root canvas
// is the whole 1080×1920 reference screen. The object's transform scale (x, y) scales the element and
// everything below it about its pivot — press animations use it; position and rotation of UI
// transforms are not used. An object of a canvas without a RectTransform shares its parent's
// rectangle but is never touched by the finger (see hit_test.h).
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect.h"

namespace engine {

// A coordinate system of the UI tree and the rectangle of the element that defines it.
// Screen (reference pixel) point = offset + scale × frame point.
struct UiFrame {
  Rect rect;
  Vec2 scale{1, 1};
  Vec2 offset{};
  bool inCanvas = false;    // some canvas holds it
  bool worldSpace = false;  // a world-space canvas holds it: units are the canvas's own

  Vec2 ToScreen(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
  Rect ScreenRect() const;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // The element's rectangle in its parent's units, before its own scale.
  Rect LocalRectIn(const Rect& parentRect) const;
  // The frame of this element inside `parent` (its scale applied about its pivot).
  UiFrame FrameIn(const UiFrame& parent) const;
  // On the reference screen (for a world-space canvas: in the canvas's own units).
  Rect screenRect() const;

  static void Reflect(TypeBuilder<RectTransform>& t);
};

// The reference screen as a frame, outside any canvas.
UiFrame ScreenFrame();
// The frame of `child` given its parent's frame: one step of the walk down the tree.
UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
// The frame of any object, walking up its parents.
UiFrame FrameOf(const GameObject& object);
Rect ScreenRectOf(const GameObject& object);

}  // namespace engine
