/*
 * Passes the world's render stage to the attached renderer, if any.
 */
#include "app/desktop/render_module.h"

#include "app/desktop/frame_renderer.h"

namespace app::desktop {

void RenderModule::Render(engine::World& world) {
  if (renderer_ != nullptr) renderer_->Render(world);
}

}  // namespace app::desktop
