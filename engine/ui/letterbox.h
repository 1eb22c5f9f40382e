#pragma once
// Fitting the 1080×1920 reference screen into a window of any size: scaled uniformly to the largest
// size that fits, centred, with bars on the two sides that are left over. The desktop front-end draws
// the game into viewport() and turns mouse positions into reference pixels before feeding
// engine::Input. Both coordinate systems have their origin at the bottom left; a window system with
// its origin at the top left (SDL) flips y first (WindowTopLeftToReference does).
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Letterbox {
 public:
  explicit Letterbox(Vec2 windowSize, Vec2 referenceSize = kReferenceSize);

  float scale() const { return scale_; }   // window pixels per reference pixel
  Vec2 offset() const { return offset_; }  // window position of the reference screen's bottom-left corner
  Rect viewport() const { return {offset_, referenceSize_ * scale_}; }

  Vec2 ReferenceToWindow(Vec2 reference) const { return offset_ + reference * scale_; }
  // A point on a bar maps outside 0…1080 × 0…1920; IsOnScreen tells.
  Vec2 WindowToReference(Vec2 window) const;
  Vec2 WindowTopLeftToReference(Vec2 windowTopLeft) const;
  bool IsOnScreen(Vec2 reference) const;

 private:
  Vec2 windowSize_;
  Vec2 referenceSize_;
  float scale_ = 1;
  Vec2 offset_{};
};

}  // namespace engine
