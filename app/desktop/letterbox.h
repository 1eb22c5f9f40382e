#pragma once
// The window side of engine::Letterbox (the 1080×1920 reference screen fitted into the window): whole
// pixel rectangles for the viewport and for clipping, and the pointer mapping the front-end uses.
#include "engine/core/math.h"
#include "engine/ui/letterbox.h"
#include "engine/ui/rect.h"

namespace app::desktop {

// A rectangle of whole window pixels, origin at the bottom left (as glViewport and glScissor take it).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// A reference rectangle in window pixels, rounded outward (so clipping never cuts into an element).
PixelRect ToPixels(const engine::Letterbox& box, const engine::Rect& reference);
// The game's screen in the window.
PixelRect Viewport(const engine::Letterbox& box);

// A window pixel as the platform reports it (origin top left, y down) to reference pixels (origin
// bottom left). Points over the bars are clamped to the screen's edge, so a drag that leaves the game
// area keeps steering from the border instead of jumping.
engine::Vec2 WindowToReferenceClamped(const engine::Letterbox& box, engine::Vec2 windowTopLeftPixel);

}  // namespace app::desktop
