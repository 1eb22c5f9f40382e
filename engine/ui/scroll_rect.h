#pragma once
// A horizontal scroll view: the finger drags `content` sideways inside the viewport (the scroll
// view's own rectangle unless `viewport` names another).
//
// horizontalNormalizedPosition  0 shows the content's left edge at the viewport's left edge, 1 its
//   right edge at the viewport's right edge; in between, the content is offset by that fraction of
//   (content width − viewport width). Dragged past an end, the content stretches elastically and
//   reads below 0 or above 1 until it springs back; `elasticity` is the spring's time in seconds.
// inertia  after a drag the content glides on and slows down (decelerationRate: the share of speed
//   left after one second).
// Setting the position from code stops any glide: the caller is in charge of the motion from then on
// (a snap carousel glides to its pages this way). With no room to scroll (content not wider than the
// viewport, or no rectangles) the position is kept as set and the content does not move.
//
// Drag hooks: onBeginDrag when a held pointer has moved beyond the event system's drag threshold,
// onDrag at every move after that (also right after onBeginDrag), onEndDrag when it goes up. Each
// passes the pointer's position at that moment (reference pixels, as engine::Input reports it).
// Motion runs on real time, so a scroll view moves at normal pace in slow motion.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_call.h"

namespace engine {

class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // absent: this object's own rectangle
  bool horizontal = true;       // false: the finger does not scroll it
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Ref<Scrollbar> horizontalScrollbar;
  UiEvent<Vec2> onBeginDrag;
  UiEvent<Vec2> onDrag;
  UiEvent<Vec2> onEndDrag;

  float horizontalNormalizedPosition() const { return position_; }
  void SetHorizontalNormalizedPosition(float position);
  // How far the content can travel, in reference pixels (content width − viewport width, at least 0).
  float scrollRange() const;
  // The content's offset from its left-aligned place, in reference pixels (position × range).
  float contentOffset() const { return position_ * scrollRange(); }
  float velocity() const { return velocity_; }  // offset pixels per second
  bool dragging() const { return dragging_; }

  // Driven by the event system.
  void BeginDrag(Vec2 point);
  void Drag(Vec2 point);
  void EndDrag(Vec2 point);

  static void Reflect(TypeBuilder<ScrollRect>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Rect ViewRect() const;
  // Moves the content so it shows `position_`, and the linked scroll bar with it.
  void Apply();
  void LinkScrollbar();
  void OnScrollbarMoved(float value);

  float position_ = 0;
  float velocity_ = 0;
  float previousOffset_ = 0;
  bool dragging_ = false;
  Vec2 dragStartPoint_{};
  float dragStartOffset_ = 0;
  Ref<Scrollbar> linkedScrollbar_;
  Connection scrollbarConnection_;
};

}  // namespace engine
