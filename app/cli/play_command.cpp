#include "app/cli/play_command.h"

#include <memory>
#include <optional>

#include "app/desktop/desktop_app.h"
#include "app/desktop/gl_context.h"
#include "app/runtime/game_runtime.h"
#include "app/runtime/profile_notice.h"
#include "app/sim/scenario.h"
#include "app/sim/script_driver.h"
#include "engine/core/content_error.h"
#include "engine/core/data_dir.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace app {
namespace {

struct PlayArgs {
  desktop::DesktopOptions desktop;
  std::optional<std::filesystem::path> dataDir;
  bool checkDisplay = false;
};

std::optional<PlayArgs> Parse(const std::vector<std::string>& args, std::ostream& err) {
  PlayArgs p;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--check-display") {
      p.checkDisplay = true;
    } else if (a == "--data-dir" && hasValue) {
      p.dataDir = args[++i];
    } else if (a == "--level" && hasValue) {
      p.desktop.level = args[++i];
    } else if (a == "--screenshot" && hasValue) {
      p.desktop.screenshotPath = args[++i];
    } else if (a == "--script" && hasValue) {
      p.desktop.scriptPath = args[++i];
    } else if (a == "--frames" && hasValue) {
      try {
        p.desktop.frames = std::stoi(args[++i]);
      } catch (const std::exception&) {
        p.desktop.frames = -1;
      }
      if (p.desktop.frames < 1) {
        err << "torvex play: --frames needs a whole number of at least 1\n";
        return std::nullopt;
      }
    } else {
      err << "usage: torvex play [--data-dir DIR] [--level NAME] [--frames N --screenshot FILE.png"
             " [--script SCENARIO.json]] [--check-display]\n";
      return std::nullopt;
    }
  }
  if (!p.desktop.screenshotPath.empty() && p.desktop.frames == 0) {
    err << "torvex play: --screenshot needs --frames N\n";
    return std::nullopt;
  }
  return p;
}

}  // namespace

int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)out;
  auto parsed = Parse(args, err);
  if (!parsed) return 2;
  if (parsed->checkDisplay) return desktop::DisplayAvailable() ? 0 : 1;

  std::optional<sim::Scenario> script;
  if (!parsed->desktop.scriptPath.empty()) {
    try {
      script = sim::LoadScenario(parsed->desktop.scriptPath.string());
    } catch (const sim::ScenarioError& e) {
      err << e.what() << "\n";
      return 2;
    }
  }

  RuntimeOptions runtime;
  runtime.dataDir = engine::ResolveDataDir(parsed->dataDir);
  runtime.desktopServices = true;
  // A person closes the simulated ads on screen; a script cannot, so its ads close by themselves.
  runtime.platform.adTimings.playerCloses = !script;
  if (!script) runtime.platform.ads.rewarded.watchSeconds = 5;
  ProfileStatus profile;
  runtime.profileStatus = &profile;
  try {
    std::unique_ptr<engine::World> world = CreateGameWorld(runtime);
    if (profile.heldElsewhere) {
      err << "torvex play: the profile in " << runtime.dataDir->string()
          << " is in use by another Torvex; close it, or give another --data-dir\n";
      return 1;
    }
    ReportProfileNotices(profile, "torvex play", err);
    auto& scenes = *world->GetModule<engine::SceneManager>();
    std::string first = parsed->desktop.level;
    if (script && script->start.is_string() && !script->startsAtBoot())
      first = script->start.get<std::string>();
    if (first.empty()) first = scenes.SceneNameAt(0);
    if (!scenes.CanLoad(first)) {
      err << "torvex play: no scene '" << first << "' in the build list\n";
      return 2;
    }
    scenes.LoadSceneNow(first);
    ShowProfileNotices(*world, profile);

    desktop::DesktopApp app;
    desktop::DesktopOptions options = parsed->desktop;
    options.dataDir = runtime.dataDir.value_or(std::filesystem::path());
    // A screenshot run steps a fixed frame time, so the same command draws the same picture.
    if (options.frames > 0) options.frameSeconds = script ? script->dt : 1.0 / 60.0;
    std::unique_ptr<sim::ScriptDriver> driver;
    if (script) driver = std::make_unique<sim::ScriptDriver>(*script, err);
    return app.Run(
        options, *world,
        [&](engine::World& w, int) {
          if (driver && !driver->BeforeFrame(w)) driver.reset();
        },
        err);
  } catch (const engine::ContentError& e) {
    err << "content: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace app
