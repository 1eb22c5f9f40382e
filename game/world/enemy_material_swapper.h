#pragma once
// Gives an enemy its dead look when it dies, and hands the looks over to the replay twin it prepares
// at the start (switched on at the kill-cam).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"

namespace Torvex {

// A hit flashes the limb white before it settles into the dead look (live and in the kill-cam).
inline constexpr float kHitFlashSeconds = 0.18f;

class EnemyController;
class EnemyMaterialSwapperPlayback;

class EnemyMaterialSwapper final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::Renderer> renderer;  // the character mesh's renderer
  std::shared_ptr<engine::Material> deathMaterial;

  // --- run-time state ---
  std::shared_ptr<engine::Material> originalMat;  // the renderer's shared material at start
  engine::Ref<EnemyController> enemy;             // of the same object, taken when created

  static void Reflect(engine::TypeBuilder<EnemyMaterialSwapper>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnDeath();
  void OnPlayBack();
  void HandOver(EnemyMaterialSwapperPlayback& twin) const;

  engine::Ref<EnemyMaterialSwapperPlayback> twin_;  // made at the start, switched on at the kill-cam
  engine::Connections connections_;
};

}  // namespace Torvex
