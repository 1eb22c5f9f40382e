/*
 * Converts reference-space rectangles to whole window pixels and window points back to reference
 * space, both through engine::Letterbox.
 */
#include "app/desktop/letterbox.h"

#include <algorithm>
#include <cmath>

namespace app::desktop {

PixelRect ToPixels(const engine::Letterbox& box, const engine::Rect& r) {
  const engine::Vec2 lo = box.ReferenceToWindow(r.min);
  const engine::Vec2 hi = box.ReferenceToWindow(r.max());
  // A hair of tolerance so an exact fit (540 × 960 at half scale) does not round out a pixel.
  constexpr float kSlack = 1e-3f;
  const int x0 = static_cast<int>(std::floor(lo.x + kSlack));
  const int y0 = static_cast<int>(std::floor(lo.y + kSlack));
  // An edge that lands on 540.0001 through rounding becomes 540 here, where a plain ceil would
  // give 541.
  const int x1 = static_cast<int>(std::ceil(hi.x - kSlack));
  const int y1 = static_cast<int>(std::ceil(hi.y - kSlack));
  // A rectangle whose max lies below its min would give a negative size, which glViewport and
  // glScissor reject.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect Viewport(const engine::Letterbox& box) {
  return ToPixels(box, engine::Rect{{0, 0}, engine::kReferenceSize});
}

engine::Vec2 WindowToReferenceClamped(const engine::Letterbox& box, engine::Vec2 p) {
  const engine::Vec2 r = box.WindowTopLeftToReference(p);
  return {std::clamp(r.x, 0.0f, engine::kReferenceWidth), std::clamp(r.y, 0.0f, engine::kReferenceHeight)};
}

}  // namespace app::desktop
