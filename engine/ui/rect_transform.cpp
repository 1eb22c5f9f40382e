/*
 * Turns anchors, pivots and scales into screen rectangles by walking from the root object down to
 * the one asked for. Each step takes the parent's frame and yields the child's, and nothing is
 * cached, so a changed field shows in the next query.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

Rect UiFrame::ScreenRect() const {
  Vec2 a = ToScreen(rect.min);
  Vec2 b = ToScreen(rect.max());
  // A negative scale mirrors the element; its rectangle stays the same area.
  Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
  Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  return {lo, hi - lo};
}

// The anchors span part of the parent, and the pivot point is measured from that span. In a parent
// from 0 to 1000 with anchors 0 and 1, pivot 0.5 and sizeDelta -40, the width is 960, the pivot
// lies at 500 and the left edge at 20.
Rect RectTransform::LocalRectIn(const Rect& parentRect) const {
  const Vec2 anchorLo = parentRect.min + Mul(parentRect.size, anchorMin);
  const Vec2 anchorHi = parentRect.min + Mul(parentRect.size, anchorMax);
  const Vec2 size = (anchorHi - anchorLo) + sizeDelta;
  const Vec2 pivotPoint = anchorLo + Mul(anchorHi - anchorLo, pivot) + anchoredPosition;
  return {pivotPoint - Mul(size, pivot), size};
}

UiFrame RectTransform::FrameIn(const UiFrame& parent) const {
  // Starting from a copy hands inCanvas and worldSpace down to the element.
  UiFrame frame = parent;
  frame.rect = LocalRectIn(parent.rect);
  const Vec3 s3 = transform().localScale();
  const Vec2 s{s3.x, s3.y};
  // Scaling about the pivot: the pivot keeps its screen position.
  const Vec2 pivotPoint = frame.rect.min + Mul(frame.rect.size, pivot);
  frame.scale = Mul(parent.scale, s);
  // Solves offset + scale × pivot = the pivot's old screen place. With a plain parent, a pivot at
  // 100 and scale 2, the offset is -100: 100 stays at 100 and 110 moves to 120.
  frame.offset = parent.ToScreen(pivotPoint) - Mul(frame.scale, pivotPoint);
  return frame;
}

Rect RectTransform::screenRect() const { return FrameOf(gameObject()).ScreenRect(); }

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Property("rect", [](const RectTransform& r) {
        const Rect screen = r.screenRect();
        return std::vector<float>{screen.min.x, screen.min.y, screen.size.x, screen.size.y};
      });
}

UiFrame ScreenFrame() { return UiFrame{Rect{{0, 0}, kReferenceSize}}; }

UiFrame ChildFrame(const UiFrame& parent, const GameObject& child) {
  const Canvas* canvas = child.GetComponent<Canvas>();
  const RectTransform* rect = child.GetComponent<RectTransform>();
  // Only the outermost canvas starts a new frame and drops its parents' scale and offset; a nested
  // one is laid out like any other element.
  if (canvas && !parent.inCanvas) {
    UiFrame frame = ScreenFrame();
    frame.inCanvas = true;
    if (canvas->isWorldSpace()) {
      // Its own units, centred on its pivot; the renderer places it with the object's transform.
      const Vec2 size = rect ? rect->sizeDelta : Vec2{};
      const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
      frame.rect = {Vec2{-size.x * pivot.x, -size.y * pivot.y}, size};
      frame.worldSpace = true;
    }
    return frame;
  }
  UiFrame frame = rect ? rect->FrameIn(parent) : parent;
  frame.inCanvas = parent.inCanvas || canvas != nullptr;
  return frame;
}

UiFrame FrameOf(const GameObject& object) {
  const UiFrame parent = object.parent() ? FrameOf(*object.parent()) : ScreenFrame();
  return ChildFrame(parent, object);
}

Rect ScreenRectOf(const GameObject& object) { return FrameOf(object).ScreenRect(); }

}  // namespace engine
