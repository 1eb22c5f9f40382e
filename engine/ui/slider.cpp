/*
 * Holds a raw value and passes it through Constrain both when it is stored and when it is read, so
 * readers see it within the current range. Code and the finger end in Set, range changes in
 * ChangeSettings, and both notify only on a real change.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::Constrain(float v) const {
  // The range may run backwards, with minValue above maxValue, so the bounds are sorted first.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  v = Clamp(v, lo, hi);
  // Rounding can leave the range, hence the second clamp: in 0.5…2.5 the value 2.5 rounds to 3 and
  // is brought back to 2.
  if (wholeNumbers_) v = Clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

void Slider::Set(float v, bool notify) {
  const float before = value();
  value_ = Constrain(v);
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (Approximately(minValue_, maxValue_)) return 0;
  return InverseLerp(minValue_, maxValue_, value());
}

// Works for a reversed range too: from 10 to 0, a quarter of the way is 7.5.
void Slider::SetNormalizedValue(float n) { SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(n)); }

void Slider::ChangeSettings(float minValue, float maxValue, bool wholeNumbers) {
  const float before = value();
  minValue_ = minValue;
  maxValue_ = maxValue;
  wholeNumbers_ = wholeNumbers;
  // The constrained value replaces the old one, so lowering the maximum to 5 turns 8 into 5, and
  // raising it again does not bring 8 back.
  value_ = Constrain(value_);
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) { ChangeSettings(v, maxValue_, wholeNumbers_); }
void Slider::SetMaxValue(float v) { ChangeSettings(minValue_, v, wholeNumbers_); }
void Slider::SetWholeNumbers(bool whole) { ChangeSettings(minValue_, maxValue_, whole); }

void Slider::PointerDrag(Vec2 point) {
  const Rect r = ScreenRectOf(gameObject());
  if (r.width() <= 0) return;
  SetNormalizedValue((point.x - r.min.x) / r.width());
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
  // The value is kept inside the range when it is read, so the order content sets fields in does
  // not matter.
  t.Accessor(
       "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.value_ = v; })
      .Field("minValue", &Slider::minValue_)
      .Field("maxValue", &Slider::maxValue_)
      .Field("wholeNumbers", &Slider::wholeNumbers_)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Property("normalizedValue", [](const Slider& s) { return s.normalizedValue(); });
}

}  // namespace engine
