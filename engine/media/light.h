#pragma once
// A light for the renderer (content: {"type": "Light", "enabled": true, "color": [1, 1, 1],
// "intensity": 1, "lightType": 0, "range": 10}). Directional lights (the default: a level's sun) shine
// along the object's forward axis; point lights from its position up to `range`.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
 public:
  LightType lightType = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;

  static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace engine
