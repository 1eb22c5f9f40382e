#pragma once
// A horizontal scroll bar: `value` 0…1 is the handle's place along the bar (0 = left end), `size`
// 0…1 the handle's share of the bar. The finger drags the handle; a scroll view that names the bar as
// its horizontalScrollbar follows it, and moves it when it scrolls itself.
#include "engine/ui/selectable.h"

namespace engine {

class Scrollbar : public Selectable {
 public:
  UiEvent<float> onValueChanged;

  float value() const { return Clamp01(value_); }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return Clamp01(size_); }
  void SetSize(float s) { size_ = Clamp01(s); }

  bool FollowsPointer() const override { return true; }
  void PointerDrag(Vec2 point) override;

  static void Reflect(TypeBuilder<Scrollbar>& t);

 private:
  void Set(float v, bool notify);

  float value_ = 0;
  float size_ = 0.2f;
};

}  // namespace engine
