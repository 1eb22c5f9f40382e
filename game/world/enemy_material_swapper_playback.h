#pragma once
// The kill-cam twin of EnemyMaterialSwapper: the character looks alive at the start of the replay and
// takes its dead look as soon as the replayed bullet (or an explosion) comes within 2.5 units of the
// character's origin — even when the bullet misses it, as the live swap happened at that moment.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/physics/collider.h"

namespace Torvex {

class EnemyMaterialSwapperPlayback final : public engine::Component {
 public:
  static constexpr float kHitRadius = 2.5f;

  // --- handed over by EnemyMaterialSwapper at onPlayBack ---
  std::shared_ptr<engine::Material> originalMat;
  std::shared_ptr<engine::Material> deathMat;
  engine::Ref<engine::Renderer> renderer;  // the character mesh's renderer

  // --- run-time state ---
  bool hit = false;

  static void Reflect(engine::TypeBuilder<EnemyMaterialSwapperPlayback>& t);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Torvex
