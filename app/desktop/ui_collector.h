#pragma once
// The CPU side of drawing the UI: walks every canvas in hierarchy order and turns its graphics into a
// UiDrawList in reference pixels.
//   - screen-space canvases cover the 1080×1920 reference screen; world-space canvases (the kill
//     popup) are projected through the camera and drawn facing it, sized by their distance;
//   - images draw their colour or sprite, `filled` ones only their fill amount (horizontal, vertical
//     or radial);
//   - texts are laid out with the font atlas;
//   - a control's own graphic shows its state: darker while pressed, faded when not interactable;
//   - a slider or scroll bar without child objects gets the built-in look: a track, the filled share
//     up to its value and a handle (with children, those children are its look);
//   - CanvasGroup alpha fades everything below it; a scroll view's viewport clips what is inside it.
// It only reads the UI model.
#include <span>
#include <vector>

#include "app/desktop/font_atlas.h"
#include "app/desktop/text_layout.h"
#include "app/desktop/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class World;
class GameObject;
class Camera;
class Image;
class Text;
}  // namespace engine

namespace app::desktop {

class UiCollector {
 public:
  explicit UiCollector(const FontAtlas& font) : font_(font) {}

  // `roots`: the world's root objects. `camera` places world-space canvases; without one they are
  // not drawn.
  void Collect(std::span<engine::GameObject* const> roots, const engine::Camera* camera, UiDrawList& out);

 private:
  // Frame coordinates to reference pixels: identity on the screen, the projection of a world canvas.
  struct Mapping {
    engine::Vec2 origin{};
    float scale = 1;
    engine::Vec2 Apply(engine::Vec2 p) const { return origin + p * scale; }
  };
  struct Branch {
    int order = 0;
    bool worldSpace = false;  // under a world-space canvas
    float depth = -1;         // its depth, as UiVertex::depth
    float alpha = 1;
    UiClip clip;
    Mapping map;
  };

  void Visit(const engine::GameObject& object, const engine::UiFrame& parentFrame, Branch branch);
  bool StartCanvas(const engine::GameObject& object, const engine::UiFrame& parentFrame,
                   Branch& branch) const;
  void AddImage(const engine::Image& image, const engine::Rect& rect, engine::Color color,
                const Branch& branch);
  void AddText(const engine::Text& text, const engine::Rect& rect, engine::Color color, const Branch& branch);
  void AddGlyphs(engine::Vec2 offset, engine::Color color, const Branch& branch);
  void AddControlLook(const engine::GameObject& object, const engine::Rect& rect, const Branch& branch);
  void AddRect(const engine::Rect& rect, engine::Color color, const Branch& branch);
  void AddRadialFill(const engine::Image& image, const engine::Rect& rect, engine::Color color,
                     const Branch& branch);

  const FontAtlas& font_;
  const engine::Camera* camera_ = nullptr;
  UiDrawList* out_ = nullptr;
  TextLayout layout_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<const engine::GameObject*> viewports_;  // scroll views' viewports met on the way down
};

}  // namespace app::desktop
