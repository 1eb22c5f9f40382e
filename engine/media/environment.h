#pragma once
// How the world around a level looks where no object stands: the sky, the endless ground under the
// level and the fog that hides where the world ends (content: {"type": "Environment",
// "skyColor": [..], "horizonColor": [..], "groundColor": [..], "groundDetailColor": [..],
// "groundPattern": "pavement", "fogDistance": 140}). The renderer takes the first active one; without
// one it draws its plain default look.
//
// Ground patterns: "plain", "pavement" (a road with lane marks between paved blocks), "sand" (dune
// ripples), "snow" (soft drifts with tracks). Each shows speed: it has detail along the world's
// forward axis.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

enum class GroundPattern { Plain = 0, Pavement = 1, Sand = 2, Snow = 3 };

std::string_view GroundPatternName(GroundPattern pattern);
// False for an unknown name.
bool ParseGroundPattern(std::string_view name, GroundPattern& out);

class Environment : public Component {
 public:
  Color skyColor{0.30f, 0.55f, 0.90f, 1};      // straight up
  Color horizonColor{0.80f, 0.88f, 0.95f, 1};  // at the horizon; the fog takes this colour
  Color groundColor{0.55f, 0.56f, 0.55f, 1};
  Color groundDetailColor{0.45f, 0.46f, 0.45f, 1};  // the pattern's marks
  GroundPattern groundPattern = GroundPattern::Plain;
  float fogDistance = 140;  // metres from the camera where the fog is complete
  float groundWidth = 8;    // the pattern's main strip (road, track) across x, centred on x = 0

  static void Reflect(TypeBuilder<Environment>& t);
};

}  // namespace engine
