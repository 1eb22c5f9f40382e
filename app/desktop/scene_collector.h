#pragma once
// The CPU side of drawing the 3D view: walks the world's active objects once, culls mesh renderers
// against the main camera's view, and fills a FrameScene with mesh instances, contact shadows under
// characters (capsules, and loaded meshes that reach the ground), trail ribbons and particle
// billboards. It only reads the world: nothing it does changes what the game sees.
//
// A mesh under a screen canvas (not world space) belongs to that UI: it stands in front of the camera
// where its element sits on the screen, its scale measured in reference pixels, turned by its own
// rotation as seen from the camera, and is drawn over the UI of its canvas's sorting order and below,
// under the canvases sorted above it (a popup over the armory). See FrameScene::overUi.
#include <array>
#include <span>
#include <vector>

#include "app/desktop/component_kinds.h"
#include "app/desktop/frame_scene.h"

namespace engine {
class World;
class GameObject;
class Camera;
class Canvas;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class Light;
class Environment;
}  // namespace engine

namespace app::desktop {

class SceneCollector {
 public:
  // `roots`: the world's root objects, the walk's starting points.
  void Collect(const engine::World& world, std::span<engine::GameObject* const> roots, FrameScene& out);
  // The camera the last Collect drew from (nullptr without one); valid until the world steps again.
  const engine::Camera* camera() const { return camera_; }

 private:
  // `screenCanvas`: the screen canvas holding `object`, if any.
  void Visit(const engine::GameObject& object, const engine::Canvas* screenCanvas);
  void AddScreenMesh(const engine::MeshRenderer& renderer, FrameScene& out);
  void AddMesh(const engine::MeshRenderer& renderer, FrameScene& out);
  void AddShadow(const engine::MeshRenderer& renderer, FrameScene& out) const;
  // Under a loaded mesh that reaches down to the ground (a shoe, a body lying there).
  void AddContactShadow(const engine::MeshRenderer& renderer, FrameScene& out) const;
  void AddTrail(const engine::TrailRenderer& trail, double now, FrameScene& out) const;
  void AddParticles(const engine::ParticleSystem& system, FrameScene& out) const;

  // This frame's renderers, found in one walk; the storage is kept between frames.
  std::vector<const engine::MeshRenderer*> meshes_;
  std::vector<const engine::MeshRenderer*> screenMeshes_;
  int screenMeshOrder_ = 0;
  std::vector<const engine::ParticleSystem*> particles_;
  std::vector<const engine::TrailRenderer*> trails_;
  const engine::Light* sun_ = nullptr;
  const engine::Environment* environment_ = nullptr;
  const engine::Camera* firstCamera_ = nullptr;
  const engine::Camera* camera_ = nullptr;
  std::array<engine::Vec4, 6> planes_{};
  ComponentKinds kinds_;
};

}  // namespace app::desktop
