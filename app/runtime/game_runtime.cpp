/*
 * Builds a game World together with the process-wide state it relies on: registered types, content
 * and data directories, preferences and the services platform. The order matters: the directories
 * are set before LoadSettings reads from them, and the platform is installed before the modules
 * are made. Since that state is global, creating another world changes it for the first one as
 * well.
 */
#include "app/runtime/game_runtime.h"

#include <chrono>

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
#include "engine/services/service_config_error.h"
#include "engine/services/services_module.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"
#include "game/progress/save_manager.h"

namespace app {
namespace {

// The game's defaults (content/settings/services.json), the player's data directory, the environment.
// A bad settings file is reported and the built-in placeholders serve instead.
engine::services::ServiceSettings LoadSettings() {
  std::vector<std::filesystem::path> files{engine::ContentDir() / "settings" / "services.json"};
  // Without a data directory the joined path would be a bare "services.json", looked up in the
  // working directory.
  if (!engine::DataDir().empty()) files.push_back(engine::DataDir() / "services.json");
  try {
    // Only a ServiceConfigError leads to the built-in settings; other exceptions pass through to
    // the caller.
    return engine::services::LoadServiceSettings(files);
  } catch (const engine::services::ServiceConfigError& e) {
    engine::log::Error(std::string("service settings: ") + e.what());
    return engine::services::ServiceSettings::BuiltIn();
  }
}

// Headless runs step faster than the wall clock: the game's clock (time stamps such as the last
// interstitial's) starts at the real moment the world is made and then follows the world's real
// time, so a scenario's 30 s are 30 s for every cool-down. Ends with the world.
class HeadlessWallClock final : public engine::WorldModule {
 public:
  explicit HeadlessWallClock(const engine::World& world) {
    const auto start = std::chrono::system_clock::now();
    // The lambda keeps a reference to the world, so it must not outlive it; as a module of that
    // world, this object removes it in its destructor. At an unscaledTime of 30 the clock reads
    // start plus 30 s, however quickly the steps ran.
    Torvex::SaveManager::SetClock([&world, start] {
      // The seconds are a double, and adding them uncast would give a time point of another type
      // than the system clock's own.
      return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(world.time().unscaledTime));
    });
  }
  ~HeadlessWallClock() override { Torvex::SaveManager::SetClock({}); }
};

constexpr const char* kDamagedNotice = "Your saved progress was damaged and has been set aside";
}  // namespace

void ReportProfileNotices(const ProfileStatus& status, const std::string& who, std::ostream& err) {
  for (const std::string& notice : status.notices) {
    // The stream gets the notice with its `who` prefix, the log gets it without.
    err << who << ": " << notice << "\n";
    engine::log::Warning(notice);
  }
}

void RegisterAllTypes() {
  // Lets CreateGameWorld call this for every world while the registration runs once per process.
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
  // Without this option the content directory set earlier stays in force, unlike the data
  // directory, which is emptied below when none is given.
  if (options.contentDir) engine::SetContentDir(*options.contentDir);
  if (options.dataDir) {
    engine::SetDataDir(*options.dataDir);
    engine::GamePrefsOpening opening = engine::OpenGamePrefs(*options.dataDir);
    if (options.profileStatus) {
      ProfileStatus& status = *options.profileStatus;
      status.saving = opening.saving;
      status.heldElsewhere = opening.heldElsewhere;
      // The caller may reuse its status object, so notices from an earlier opening are dropped.
      // Both notices below can apply at once, the damaged one first.
      status.notices.clear();
      if (opening.movedAside) status.notices.push_back(kDamagedNotice);
      if (!opening.saving) status.notices.push_back("Progress cannot be saved: " + opening.problem);
    }
    // Done whether or not the caller asked for a status.
    engine::Prefs::Install(std::move(opening.store));
  } else {
    // Clears what an earlier world may have left, so a run without a data directory does not pick
    // up that world's directory or preferences.
    engine::SetDataDir({});
    engine::Prefs::Install(nullptr);
  }
  // A copy, because options is const. Any settings the caller put in it are replaced by the loaded
  // ones; its other fields are kept.
  engine::services::PlatformOptions platformOptions = options.platform;
  platformOptions.settings = LoadSettings();
  if (options.desktopServices) {
    platformOptions.settings.addressMode = engine::services::AddressMode::kDesktop;
  } else if (!platformOptions.geo) {
    // Headless runs never reach the network: the region lookup finds no answer.
    platformOptions.geo = engine::services::GeoAnswer{.networkError = true};
  }
  auto platform = std::make_unique<engine::services::Platform>(platformOptions);
  engine::services::Platform::Install(std::move(platform));

  // The world is on the heap, so the references given to modules below stay valid when the pointer
  // is returned.
  auto world = std::make_unique<engine::World>();
  world->AddModule(std::make_unique<engine::Input>());
  world->AddModule(std::make_unique<engine::EventSystem>());
  world->AddModule(std::make_unique<engine::services::ServicesModule>());
  world->AddModule(std::make_unique<engine::PhysicsWorld>(*world));
  world->AddModule(std::make_unique<engine::ReplayRecorder>(*world));
  world->AddModule(std::make_unique<engine::SceneManager>(*world));
  // Desktop runs get no such module, so this function leaves the save manager's clock alone for
  // them.
  if (!options.desktopServices) world->AddModule(std::make_unique<HeadlessWallClock>(*world));
  return world;
}

}  // namespace app
