/*
 * Works out the uniform scale and centring offset once, at construction; the conversions then undo
 * them.
 */
#include "engine/ui/letterbox.h"

#include <algorithm>

namespace engine {

Letterbox::Letterbox(Vec2 windowSize, Vec2 referenceSize)
    : windowSize_(windowSize), referenceSize_(referenceSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0 || referenceSize.x <= 0 || referenceSize.y <= 0) {
    // A minimised window: nothing is visible, and points map as if at scale 1.
    return;
  }
  // A 1080×1080 window with the 1080×1920 reference gives min(1, 0.5625) = 0.5625, a picture 607.5
  // wide and an offset of (236.25, 0).
  scale_ = std::min(windowSize.x / referenceSize.x, windowSize.y / referenceSize.y);
  offset_ = (windowSize - referenceSize * scale_) * 0.5f;
}

// scale_ is never zero here: an empty window leaves it at 1.
Vec2 Letterbox::WindowToReference(Vec2 window) const { return (window - offset_) / scale_; }

Vec2 Letterbox::WindowTopLeftToReference(Vec2 windowTopLeft) const {
  return WindowToReference({windowTopLeft.x, windowSize_.y - windowTopLeft.y});
}

bool Letterbox::IsOnScreen(Vec2 r) const {
  return r.x >= 0 && r.y >= 0 && r.x <= referenceSize_.x && r.y <= referenceSize_.y;
}

}  // namespace engine
