#pragma once
// Walls that turn see-through for the kill-cam, so the replay shows what happens behind them.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/material.h"

namespace Torvex {

class SeeThroughWallController final : public engine::Component {
 public:
  // --- level design data ---
  std::vector<engine::Ref<engine::GameObject>> walls;  // objects with mesh renderers
  std::shared_ptr<engine::Material> mat;               // the see-through look

  void OnPlayBack();

  static void Reflect(engine::TypeBuilder<SeeThroughWallController>& t);

 protected:
  void Start() override;

 private:
  engine::Connections connections_;
};

}  // namespace Torvex
