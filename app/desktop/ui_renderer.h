#pragma once
// Draws a UiDrawList over the 3D view inside the letterboxed screen: one streamed vertex buffer, one
// draw per batch, a scissor for batches inside scroll views.
#include <limits>
#include <string>

#include "app/desktop/font_atlas.h"
#include "app/desktop/letterbox.h"
#include "app/desktop/shader_program.h"
#include "app/desktop/sprite_textures.h"
#include "app/desktop/ui_draw_list.h"

namespace app::desktop {

class UiRenderer {
 public:
  explicit UiRenderer(std::filesystem::path contentDir) : sprites_(std::move(contentDir)) {}
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Compiles the program and uploads the font atlas.
  bool Init(const FontAtlas& font, std::string& error);
  // `box` maps reference pixels to the window, whose viewport is already set to the screen.
  // The batches whose sorting order lies in [fromOrder, toOrder].
  void Draw(const UiDrawList& list, const engine::Letterbox& box,
            int fromOrder = std::numeric_limits<int>::min(), int toOrder = std::numeric_limits<int>::max());

 private:
  ShaderProgram program_;
  SpriteTextures sprites_;
  unsigned atlas_ = 0;
  unsigned vao_ = 0, buffer_ = 0;
  int textureUniform_ = -1, referenceUniform_ = -1;
};

}  // namespace app::desktop
