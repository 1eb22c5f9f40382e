/*
 * Oscillates the alpha of this object's and its children's graphics and the element's position
 * along one cosine. Each frame is computed from the values captured on enable, not from the frame
 * before, so nothing drifts, and disabling writes those values back.
 */
#include "engine/ui/ui_pulse.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void UiPulse::OnEnable() {
  graphics_.clear();
  for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>(true)) graphics_.push_back({g, g->color.a});
  rect_ = GetComponent<RectTransform>();
  if (RectTransform* r = rect_.Get()) restPosition_ = r->anchoredPosition;
  startedAt_ = world().time().unscaledTime;
}

void UiPulse::Update() {
  const double t = world().time().unscaledTime - startedAt_;
  // Half a period in, the cosine is -1 and wave 0: a graphic of alpha 0.8 with minAlpha 0.55 shows
  // 0.44. A period of zero or less holds the resting look.
  const float wave = period > 0 ? 0.5f + 0.5f * std::cos(static_cast<float>(t / period) * 2 * kPi) : 1.0f;
  for (Tinted& entry : graphics_) {
    if (Graphic* g = entry.graphic.Get()) g->color.a = entry.alpha * (minAlpha + (1 - minAlpha) * wave);
  }
  if (RectTransform* r = rect_.Get()) r->anchoredPosition = restPosition_ + bob * (1 - wave);
}

void UiPulse::OnDisable() {
  for (Tinted& entry : graphics_) {
    if (Graphic* g = entry.graphic.Get()) g->color.a = entry.alpha;
  }
  if (RectTransform* r = rect_.Get()) r->anchoredPosition = restPosition_;
}

void UiPulse::Reflect(TypeBuilder<UiPulse>& t) {
  t.Field("period", &UiPulse::period).Field("minAlpha", &UiPulse::minAlpha).Field("bob", &UiPulse::bob);
}

}  // namespace engine
