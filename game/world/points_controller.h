#pragma once
// A group of marker points (routes, spawn spots): their meshes are hidden in play unless
// `displayPointsOnPlay`, so the designer sees them in the editor and the player does not.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Torvex {

class PointsController final : public engine::Component {
 public:
  bool displayPointsOnPlay = false;

  static void Reflect(engine::TypeBuilder<PointsController>& t);

 protected:
  void Awake() override;
};

}  // namespace Torvex
