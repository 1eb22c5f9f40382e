#pragma once
// What one frame of the UI draws, gathered on the CPU (ui_collector.h) for the GL side
// (ui_renderer.h): tinted, textured triangles in reference pixels, in batches that share a texture
// (the font atlas, or a sprite), a clipping rectangle and a canvas sorting order. Batches are drawn in
// sorting order, and in the order they were made within one order. Storage is kept between frames.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"
#include "engine/ui/sprite.h"

namespace app::desktop {

struct UiVertex {
  engine::Vec2 position;  // reference pixels, origin bottom left
  engine::Vec2 uv;
  engine::Color color;
  // Depth as the scene's camera sees it (−1 at the near plane … 1 at the far plane): screen canvases
  // lie in front of everything, a world-space canvas at its place, hidden behind what stands nearer.
  float depth = -1;
};

struct UiBatch {
  const engine::Sprite* sprite = nullptr;  // nullptr: the font atlas (text and plain colour)
  bool clipped = false;
  engine::Rect clip;  // reference pixels, when clipped
  int order = 0;
  std::uint32_t first = 0;  // vertices
  std::uint32_t count = 0;
};

struct UiClip {
  bool active = false;
  engine::Rect rect;
  bool operator==(const UiClip& o) const { return active == o.active && (!active || rect == o.rect); }
};

class UiDrawList {
 public:
  void Clear();
  // Two triangles; corners counter-clockwise from the bottom left.
  void AddQuad(const engine::Sprite* sprite, const UiClip& clip, int order, const UiVertex (&corners)[4]);
  void AddTriangle(const engine::Sprite* sprite, const UiClip& clip, int order, const UiVertex& a,
                   const UiVertex& b, const UiVertex& c);
  // Places every vertex from `firstVertex` on at `depth` (a world-space canvas just collected).
  void SetDepth(std::size_t firstVertex, float depth);
  // Stable by sorting order; call once when the frame is complete.
  void SortBatches();

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

 private:
  UiBatch& BatchFor(const engine::Sprite* sprite, const UiClip& clip, int order);
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
};

}  // namespace app::desktop
