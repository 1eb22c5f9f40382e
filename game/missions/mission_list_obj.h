#pragma once
// Every mission in order, a data asset. Slot k (0, 1, 2) takes the missions at positions k, k + 3,
// k + 6, … in turn and starts again at k after the last of them: three interleaved sequences.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "game/missions/mission_obj.h"

namespace Torvex {

struct MissionListObj {
  static constexpr std::string_view kResourceKind = "asset";

  std::vector<std::shared_ptr<MissionObj>> missions;

  static void Reflect(engine::TypeBuilder<MissionListObj>& t) {
    t.Field("missions", &MissionListObj::missions);
  }
};

}  // namespace Torvex
