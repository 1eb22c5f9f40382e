/*
 * Stores the handle's place and share of the bar, both clamped to 0…1, and reports only real
 * changes of the value.
 */
#include "engine/ui/scrollbar.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Scrollbar::Set(float v, bool notify) {
  const float before = value();
  value_ = Clamp01(v);
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Scrollbar::PointerDrag(Vec2 point) {
  const Rect r = ScreenRectOf(gameObject());
  const float handle = r.width() * size();
  // The handle's middle can travel only the bar's width less the handle: for a bar of 400 and size
  // 0.25 that is 300, so a finger 200 from the left gives (200 − 50) / 300 = 0.5.
  const float travel = r.width() - handle;
  if (travel <= 0) return;
  // The handle's middle follows the finger.
  SetValue((point.x - r.min.x - handle * 0.5f) / travel);
}

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& t) {
  // Writing the value here runs no onValueChanged.
  t.Accessor(
       "value", [](const Scrollbar& s) { return s.value(); },
       [](Scrollbar& s, float v) { s.value_ = Clamp01(v); })
      .Accessor(
          "size", [](const Scrollbar& s) { return s.size(); }, [](Scrollbar& s, float v) { s.SetSize(v); })
      .Field("onValueChanged", &Scrollbar::onValueChanged);
}

}  // namespace engine
