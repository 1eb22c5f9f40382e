/*
 * Runs the registration function of each game area once per process, then gives the automation
 * tools a way to find the type of a stored preference. A static flag makes later calls return at
 * once.
 */
#include "game/game_types.h"

#include "engine/core/automation.h"
#include "game/devtools/devtools_types.h"
#include "game/flow/flow_types.h"
#include "game/flow/startup_types.h"
#include "game/missions/missions_types.h"
#include "game/progress/progress_types.h"
#include "game/progress/save_manager.h"
#include "game/rewards/rewards_types.h"
#include "game/screens/home_screens_types.h"
#include "game/screens/result_screens_types.h"
#include "game/screens/screens_types.h"
#include "game/services/services_types.h"
#include "game/shooter/shooter_types.h"
#include "game/shops/shops_types.h"
#include "game/world/kill_cam_types.h"
#include "game/world/level_kinds_types.h"
#include "game/world/world_types.h"

namespace Torvex {

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call that came back in here from a registration would return instead
  // of starting again. It is a plain bool, so two threads must not make the first call together.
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
  RegisterShopsTypes();
  RegisterRewardsTypes();
  RegisterMissionsTypes();
  RegisterDevtoolsTypes();
  RegisterServicesTypes();
  // Tools type a scenario's initial preferences by the keys the progress store declares.
  engine::automation::SetPrefsTypeResolver(SaveManager::DeclaredType);
}

}  // namespace Torvex
