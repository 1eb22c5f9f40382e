/*
 * Keeps the scroll position as a fraction of the range and turns it into a pixel offset whenever
 * motion is worked out. Code, a drag and the scroll bar change position_ between frames;
 * LateUpdate then measures the drag's speed, glides or springs back, and Apply moves the content
 * and the bar to match. Glide and spring share velocity_, so a glide that passes an end carries
 * its speed into the spring. Drag and EndDrag do nothing until BeginDrag has accepted the drag.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_reflect.h"

namespace engine {
namespace {

// How far content dragged `overStretch` pixels past an end really goes: less and less the further
// it is pulled, never more than the viewport's size.
float RubberBand(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view 1000 wide, a pull of 100 moves the content about 52 pixels.
  return (1 - 1 / (overStretch * 0.55f / viewSize + 1)) * viewSize;
}

// A critically damped spring from `current` to `target` that reaches it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when the elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0) == (output > target)) {  // never past the target
    output = target;
    velocity = 0;
  }
  return output;
}

constexpr float kSettledPixels = 0.01f;
constexpr float kStoppedSpeed = 1;  // pixels per second
}  // namespace

Rect ScrollRect::ViewRect() const {
  if (const RectTransform* v = viewport.Get()) return v->screenRect();
  return ScreenRectOf(gameObject());
}

float ScrollRect::scrollRange() const {
  const RectTransform* c = content.Get();
  if (c == nullptr) return 0;
  return std::max(0.0f, c->screenRect().width() - ViewRect().width());
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
  position_ = position;
  velocity_ = 0;
  // Without this, a jump made during a drag would count as finger speed in the next LateUpdate.
  previousOffset_ = contentOffset();
  Apply();
}

void ScrollRect::Apply() {
  const Rect view = ViewRect();
  RectTransform* c = content.Get();
  const Rect contentRect = c ? c->screenRect() : Rect{};
  if (Scrollbar* bar = horizontalScrollbar.Get()) {
    // A notifying call would come back through OnScrollbarMoved, which stops the glide and
    // replaces a stretched position with the bar's clamped value.
    bar->SetValueWithoutNotify(position_);
    if (contentRect.width() > 0) bar->SetSize(view.width() / contentRect.width());
  }
  const float range = std::max(0.0f, contentRect.width() - view.width());
  if (c == nullptr || range <= 0) return;
  // With a view 1000 wide at 0, content 3000 wide and position 0.25, the range is 2000 and the
  // content's left edge belongs at -500.
  const float wantedLeft = view.min.x - position_ * range;
  const float shift = wantedLeft - contentRect.min.x;
  if (std::fabs(shift) < 1e-4f) return;
  GameObject* parent = c->gameObject().parent();
  // The shift is in screen pixels but anchoredPosition is in the parent's units: 20 pixels under a
  // scale of 2 are 10 units. A scale of 0 has no answer, so the content stays put.
  const float parentScale = parent ? FrameOf(*parent).scale.x : 1.0f;
  if (parentScale == 0) return;
  c->anchoredPosition.x += shift / parentScale;
}

void ScrollRect::BeginDrag(Vec2 point) {
  if (dragging_ || !horizontal || !isActiveAndEnabled()) return;
  dragging_ = true;
  dragStartPoint_ = point;
  dragStartOffset_ = contentOffset();
  previousOffset_ = dragStartOffset_;
  velocity_ = 0;
  onBeginDrag.Invoke(point);
}

void ScrollRect::Drag(Vec2 point) {
  if (!dragging_) return;
  const float range = scrollRange();
  if (range > 0) {
    const float viewWidth = ViewRect().width();
    // Measured from the start of the drag, so the rubber band gets the finger's whole overshoot
    // and not an already shortened one. A finger going left from 600 to 500 raises an offset of
    // 200 to 300.
    float offset = dragStartOffset_ - (point.x - dragStartPoint_.x);
    if (offset < 0) {
      offset = -RubberBand(-offset, viewWidth);
    } else if (offset > range) {
      offset = range + RubberBand(offset - range, viewWidth);
    }
    position_ = offset / range;
    Apply();
  }
  onDrag.Invoke(point);
}

void ScrollRect::EndDrag(Vec2 point) {
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag.Invoke(point);
}

void ScrollRect::OnEnable() { LinkScrollbar(); }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = 0;
  // The attached handler captures this object, so the link is dropped here and made again by
  // OnEnable.
  scrollbarConnection_.Disconnect();
  linkedScrollbar_ = nullptr;
}

void ScrollRect::LinkScrollbar() {
  Scrollbar* bar = horizontalScrollbar.Get();
  // Runs each frame so that a bar assigned later is picked up; an unchanged, still connected bar
  // must not be attached twice.
  if (linkedScrollbar_.Get() == bar && (bar == nullptr || scrollbarConnection_.Connected())) return;
  scrollbarConnection_.Disconnect();
  linkedScrollbar_ = bar;
  if (bar)
    scrollbarConnection_ = bar->onValueChanged.Attach([this](float value) { OnScrollbarMoved(value); });
}

void ScrollRect::OnScrollbarMoved(float value) {
  if (dragging_) return;  // the finger on the content wins
  SetHorizontalNormalizedPosition(value);
}

void ScrollRect::LateUpdate() {
  LinkScrollbar();
  const float dt = time().unscaledDeltaTime;
  const float range = scrollRange();
  // Both are divisors below; with no room to scroll the position is kept as it is.
  if (range > 0 && dt > 0) {
    float offset = position_ * range;
    if (dragging_) {
      // Drag has already moved position_, so this reads the distance covered since the last frame.
      // Blending smooths uneven moves: at dt 0.02 a fifth of the new speed is taken in.
      if (inertia) velocity_ = Lerp(velocity_, (offset - previousOffset_) / dt, dt * 10);
    } else {
      const float bound = Clamp(offset, 0, range);
      if (offset != bound) {
        offset = SmoothDamp(offset, bound, velocity_, elasticity, dt);
        if (std::fabs(offset - bound) < kSettledPixels) {
          offset = bound;
          velocity_ = 0;
        }
      } else if (inertia && velocity_ != 0) {
        // Raising the rate to dt makes the slowing independent of frame rate: with 0.135, half a
        // second leaves about 0.37 of the speed.
        velocity_ *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_) < kStoppedSpeed) velocity_ = 0;
        offset += velocity_ * dt;
      } else {
        velocity_ = 0;
      }
    }
    position_ = offset / range;
    previousOffset_ = offset;
  }
  // Also needed when nothing moved, since the content or the view may have changed size.
  Apply();
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("horizontalNormalizedPosition", &ScrollRect::position_)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .Field("onBeginDrag", &ScrollRect::onBeginDrag)
      .Field("onDrag", &ScrollRect::onDrag)
      .Field("onEndDrag", &ScrollRect::onEndDrag)
      .State("velocity", &ScrollRect::velocity_)
      .State("dragging", &ScrollRect::dragging_);
  ui_detail::ReflectEnabled(t);
}

}  // namespace engine
