#pragma once
// The renderer's place in the world's frame: after LateUpdate and the modules that settle final poses,
// the world's Render stage draws through the FrameRenderer the front-end attached. The module outlives
// the window when the world does; detached, it draws nothing.
#include "engine/core/world_module.h"

namespace app::desktop {

class FrameRenderer;

class RenderModule final : public engine::WorldModule {
 public:
  void Attach(FrameRenderer* renderer) { renderer_ = renderer; }
  void Detach() { renderer_ = nullptr; }
  bool attached() const { return renderer_ != nullptr; }

  void Render(engine::World& world) override;

 private:
  FrameRenderer* renderer_ = nullptr;  // not owned: the front-end owns it with the GL context
};

}  // namespace app::desktop
