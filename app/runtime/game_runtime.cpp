#include "app/runtime/game_runtime.h"

#include "engine/core/data_dir.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/media_resources.h"
#include "engine/media/media_types.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "engine/replay/replay_object.h"
#include "engine/replay/replay_recorder.h"
#include "engine/scene/content_root.h"
#include "engine/destruction/breakable_glass.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/services_module.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"

namespace app {
namespace {
constexpr const char* kDamagedNotice = "Your saved progress was damaged and has been set aside";
}  // namespace

void ReportProfileNotices(const ProfileStatus& status, const std::string& who, std::ostream& err) {
  for (const std::string& notice : status.notices) {
    err << who << ": " << notice << "\n";
    engine::log::Warning(notice);
  }
}

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterPhysicsTypes();
  engine::RegisterDestructionTypes();
  engine::RegisterReplayTypes();
  engine::RegisterUiTypes();
  engine::RegisterMediaTypes();
  engine::RegisterMediaResourceLoaders();
  Torvex::RegisterGameTypes();
}

std::unique_ptr<engine::World> CreateGameWorld(const RuntimeOptions& options) {
  RegisterAllTypes();
  if (options.contentDir) engine::SetContentDir(*options.contentDir);
  if (options.dataDir) {
    engine::SetDataDir(*options.dataDir);
    engine::GamePrefsOpening opening = engine::OpenGamePrefs(*options.dataDir);
    if (options.profileStatus) {
      ProfileStatus& status = *options.profileStatus;
      status.saving = opening.saving;
      status.heldElsewhere = opening.heldElsewhere;
      status.notices.clear();
      if (opening.movedAside) status.notices.push_back(kDamagedNotice);
      if (!opening.saving) status.notices.push_back("Progress cannot be saved: " + opening.problem);
    }
    engine::Prefs::Install(std::move(opening.store));
  } else {
    engine::SetDataDir({});
    engine::Prefs::Install(nullptr);
  }
  engine::services::PlatformOptions platformOptions = options.platform;
  if (options.desktopServices) platformOptions.settings.addressMode = engine::services::AddressMode::kDesktop;
  auto platform = std::make_unique<engine::services::Platform>(platformOptions);
  engine::services::Platform::Install(std::move(platform));

  auto world = std::make_unique<engine::World>();
  world->AddModule(std::make_unique<engine::Input>());
  world->AddModule(std::make_unique<engine::EventSystem>());
  world->AddModule(std::make_unique<engine::services::ServicesModule>());
  world->AddModule(std::make_unique<engine::PhysicsWorld>(*world));
  world->AddModule(std::make_unique<engine::ReplayRecorder>(*world));
  world->AddModule(std::make_unique<engine::SceneManager>(*world));
  return world;
}

}  // namespace app
