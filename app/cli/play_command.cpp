/*
 * Runs the game in a window, either for a person or fed by a scenario. Parse fills a PlayArgs,
 * from which RunPlayCommand builds the runtime options, then the world, then the first scene, and
 * last the window loop, whose result becomes the exit status. The order matters: the profile's
 * state is known only once the world is created, and it is checked before any scene loads. A
 * script changes the choice of profile, the services, the first scene and the frame time.
 */
#include "app/cli/play_command.h"

#include <limits>
#include <memory>
#include <optional>

#include "app/cli/command_line.h"
#include "app/desktop/desktop_app.h"
#include "app/desktop/gl_context.h"
#include "app/runtime/game_runtime.h"
#include "app/runtime/profile_notice.h"
#include "app/sim/scenario.h"
#include "app/sim/scenario_setup.h"
#include "app/sim/script_driver.h"
#include "engine/core/content_error.h"
#include "engine/core/data_dir.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace app {
namespace {

// What the command line asked for; the optional folders stay empty when not given, which differs
// from naming a default.
struct PlayArgs {
  desktop::DesktopOptions desktop;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::string> contentDir;
  bool checkDisplay = false;
};

constexpr const char* kUsage =
    "usage: torvex play [--data-dir DIR] [--content DIR] [--level NAME] [--frames N --screenshot FILE.png"
    " [--script SCENARIO.json]] [--no-vsync] [--fps] [--check-display]\n";

// Returns the exit status when the command line says to stop (help, or a mistake).
std::optional<int> Parse(const std::vector<std::string>& args, PlayArgs& p, std::ostream& out,
                         std::ostream& err) {
  CLI::App command("The game in a window; the mouse is the finger.", "torvex play");
  // Parsed as plain strings and copied into the path fields only after the parse has succeeded.
  std::optional<std::string> dataDir, screenshot, script;
  command.add_flag("--check-display", p.checkDisplay, "exit 0 when a window can be opened, else 1");
  bool noVsync = false;
  command.add_flag("--no-vsync", noVsync,
                   "draw as fast as possible, for measuring (default: wait for the display)");
  command.add_flag("--fps", p.desktop.reportFrameRate,
                   "print the frame rate at the end, over the frames after the first 30");
  command.add_option("--data-dir", dataDir,
                     "the profile (default: the game's own; with --script: in memory)");
  cli::AddContentOption(command, p.contentDir);
  command.add_option("--level", p.desktop.level, "start straight in this scene");
  // An explicit 0 is rejected here, so the check for --screenshot below can read 0 as "not given".
  command.add_option("--frames", p.desktop.frames, "run this many frames, then stop")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  command.add_option("--screenshot", screenshot, "save the last frame as PNG (needs --frames)");
  command.add_option("--script", script, "feed this scenario's steps to the window");
  if (std::optional<int> stop = cli::ParseCommandLine(command, kUsage, args, out, err)) return *stop;
  // The flag is phrased negatively, so it only ever switches vsync off; without it the default of
  // DesktopOptions stands.
  if (noVsync) p.desktop.vsync = false;
  if (dataDir) p.dataDir = *dataDir;
  if (screenshot) p.desktop.screenshotPath = *screenshot;
  if (script) p.desktop.scriptPath = *script;
  // A rule between two options, checked by hand after the parse; it keeps the message form and the
  // status of the parser's own errors.
  if (!p.desktop.screenshotPath.empty() && p.desktop.frames == 0) {
    err << "torvex play: --screenshot needs --frames N\n" << kUsage;
    return cli::kUsageError;
  }
  return std::nullopt;
}

}  // namespace

int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PlayArgs parsedArgs;
  if (std::optional<int> stop = Parse(args, parsedArgs, out, err)) return *stop;
  PlayArgs* parsed = &parsedArgs;
  // Answered before a scenario is read or a profile opened, so the probe leaves both alone.
  if (parsed->checkDisplay) return desktop::DisplayAvailable() ? 0 : 1;

  std::optional<sim::Scenario> script;
  if (!parsed->desktop.scriptPath.empty()) {
    try {
      // Loaded before the world exists, so a bad scenario file stops the run without opening the
      // profile.
      script = sim::LoadScenario(parsed->desktop.scriptPath.string());
    } catch (const sim::ScenarioError& e) {
      err << e.what() << "\n";
      return 2;
    }
  }

  // dataDir stays empty for a script without --data-dir; the later uses therefore go through
  // value_or.
  RuntimeOptions runtime;
  // A scripted run, like `torvex sim`, keeps its progress in memory unless given a --data-dir: the
  // scenario's prefs never overwrite the player's own.
  if (!script || parsed->dataDir) runtime.dataDir = engine::ResolveDataDir(parsed->dataDir);
  runtime.desktopServices = true;
  // A person closes the simulated ads on screen; a script cannot, so its ads close by themselves.
  runtime.platform.adTimings.playerCloses = !script;
  // Applies to a person's run only; a script brings its own service settings.
  if (!script) runtime.platform.ads.rewarded.watchSeconds = 5;
  if (parsed->contentDir) runtime.contentDir = *parsed->contentDir;
  ProfileStatus profile;
  // CreateGameWorld reports through this pointer, so `profile` has to outlive the call and is read
  // only after it.
  runtime.profileStatus = &profile;
  // ScenarioPlatform's result replaces the whole of runtime.platform, so values put there earlier
  // count only in a run without a script. The handlers below cover everything from here to the end
  // of the window loop.
  try {
    // A script sets up the services, the seed and the stored progress as `torvex sim` does.
    if (script) runtime.platform = sim::ScenarioPlatform(*script);
    std::unique_ptr<engine::World> world = CreateGameWorld(runtime);
    // A profile in use elsewhere ends the run with 1, not 2: the command line was right, and the
    // same words can work later.
    if (profile.heldElsewhere) {
      err << "torvex play: the profile in " << runtime.dataDir.value_or("").string()
          << " is in use by another Torvex; close it, or give another --data-dir\n";
      return 1;
    }
    ReportProfileNotices(profile, "torvex play", err);
    if (script) sim::ApplyScenarioSettings(*script);
    auto& scenes = *world->GetModule<engine::SceneManager>();
    // A scene named by the script wins over --level, unless the script starts at boot; with
    // neither, the first scene of the build list is taken.
    std::string first = parsed->desktop.level;
    if (script && script->start.is_string() && !script->startsAtBoot())
      first = script->start.get<std::string>();
    if (first.empty()) first = scenes.SceneNameAt(0);
    // Checked before loading, so a mistyped --level gives a plain message and status 2.
    if (!scenes.CanLoad(first)) {
      err << "torvex play: no scene '" << first << "' in the build list\n";
      return 2;
    }
    scenes.LoadSceneNow(first);
    // Comes after the load, unlike the console report above, which needs no scene.
    ShowProfileNotices(*world, profile);

    desktop::DesktopApp app;
    // A copy, so the command line's values stay as parsed while the folder and frame time are
    // filled in. With --frames 120 and no script, the run covers 120 × 1/60 = 2 seconds of game
    // time.
    desktop::DesktopOptions options = parsed->desktop;
    options.dataDir = runtime.dataDir.value_or(std::filesystem::path());
    // A screenshot run steps a fixed frame time, so the same command draws the same picture.
    if (options.frames > 0) options.frameSeconds = script ? script->dt : 1.0 / 60.0;
    // Declared outside the callback because it must keep its place in the script from one frame to
    // the next.
    std::unique_ptr<sim::ScriptDriver> driver;
    if (script) driver = std::make_unique<sim::ScriptDriver>(*script, err);
    return app.Run(
        options, *world,
        [&](engine::World& w, int) {
          // BeforeFrame returns false when the driver is no longer needed; it is dropped then, and
          // later frames run without it.
          if (driver && !driver->BeforeFrame(w)) driver.reset();
        },
        err);
  } catch (const engine::ContentError& e) {
    err << "content: " << e.what() << "\n";
    return 2;
  } catch (const sim::ScenarioError& e) {
    err << e.what() << "\n";
    return 2;
  }
}

}  // namespace app
