#pragma once
// Rectangles of the UI, in reference pixels of the 1080×1920 portrait screen, origin at the bottom
// left (the same pixels engine::Input reports).
#include "engine/core/math.h"

namespace engine {

inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;
inline constexpr Vec2 kReferenceSize{kReferenceWidth, kReferenceHeight};

struct Rect {
  Vec2 min{};
  Vec2 size{};

  constexpr Vec2 max() const { return min + size; }
  constexpr Vec2 center() const { return min + size * 0.5f; }
  constexpr float width() const { return size.x; }
  constexpr float height() const { return size.y; }
  constexpr bool empty() const { return size.x <= 0 || size.y <= 0; }
  // Edges included, so a point on the border of two touching controls hits both (the top-most wins).
  constexpr bool Contains(Vec2 p) const {
    return !empty() && p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
