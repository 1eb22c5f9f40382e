#include "game/game_types.h"

#include "engine/core/automation.h"
#include "game/devtools/devtools_types.h"
#include "game/flow/flow_types.h"
#include "game/flow/startup_types.h"
#include "game/progress/progress_types.h"
#include "game/progress/save_manager.h"
#include "game/screens/home_screens_types.h"
#include "game/screens/result_screens_types.h"
#include "game/screens/screens_types.h"
#include "game/shooter/shooter_types.h"
#include "game/world/kill_cam_types.h"
#include "game/world/level_kinds_types.h"
#include "game/world/world_types.h"

namespace Torvex {
namespace {

// Tools type a scenario's initial preferences by the keys the progress store declares.
std::optional<engine::PrefType> DeclaredPrefType(std::string_view key) {
  auto type = SaveManager::DeclaredType(key);
  if (!type) return std::nullopt;
  switch (*type) {
    case engine::PrefsType::Int:
      return engine::PrefType::Int;
    case engine::PrefsType::Float:
      return engine::PrefType::Float;
    case engine::PrefsType::Text:
      return engine::PrefType::Text;
  }
  return std::nullopt;
}

}  // namespace

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterProgressTypes();
  RegisterFlowTypes();
  RegisterStartupTypes();
  RegisterShooterTypes();
  RegisterWorldTypes();
  RegisterKillCamTypes();
  RegisterLevelKindsTypes();
  RegisterScreensTypes();
  RegisterHomeScreensTypes();
  RegisterResultScreensTypes();
  RegisterDevtoolsTypes();
  engine::automation::SetPrefTypeResolver(DeclaredPrefType);
}

}  // namespace Torvex
