#pragma once
// A value between minValue and maxValue, set by code or by the finger along the slider's rectangle
// (left = minValue, right = maxValue). With wholeNumbers the value is rounded to the nearest whole
// number; a two-position switch is a 0…1 slider with whole numbers. onValueChanged runs with the new
// value whenever a change actually changes it; content calls without "arg" receive that value.
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable {
 public:
  UiEvent<float> onValueChanged;

  float value() const { return Constrain(value_); }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0…1 across the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // Changing the range or the rounding keeps the value inside it (notifying if it moves).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

  bool FollowsPointer() const override { return true; }
  void PointerDrag(Vec2 point) override;

  static void Reflect(TypeBuilder<Slider>& t);

 protected:
  void Awake() override { value_ = Constrain(value_); }

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void ChangeSettings(float minValue, float maxValue, bool wholeNumbers);

  float value_ = 0;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
};

}  // namespace engine
