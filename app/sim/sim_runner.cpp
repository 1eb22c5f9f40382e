/*
 * Runs a scenario from command line to exit status: RunSimCommand loads it, picks the trace stream
 * and hands both to a Runner. Run builds the world, applies the settings, installs the trace sink,
 * loads the first scene and carries out the steps in order, with Frame advancing the world. Until
 * and RunAutopilot learn what happened by searching the records TraceWriter remembers, so the sink
 * has to stay installed throughout. Exceptions decide the status: StepFailed gives 1 and still
 * writes the end record, while scenario and content errors give 2 without it.
 */
#include "app/sim/sim_runner.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

#include "app/cli/command_line.h"
#include "app/runtime/game_runtime.h"
#include "app/sim/field_reader.h"
#include "app/sim/press_target.h"
#include "app/sim/scenario.h"
#include "app/sim/scenario_clock.h"
#include "app/sim/scenario_setup.h"
#include "app/sim/trace_writer.h"
#include "engine/core/automation.h"
#include "engine/core/content_error.h"
#include "engine/core/input.h"
#include "engine/core/printable_text.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/service_config_error.h"

namespace app::sim {
namespace {

using nlohmann::json;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBad = 2;
// The device clock of a scenario without "clock": a fixed time, so that the time stamps the game
// stores are the same in every run.
constexpr const char* kDefaultClock = "2026-01-01T12:00:00";

// A step that could not be carried out: an expectation that did not hold, a wait that timed out.
struct StepFailed {
  // Printed as it stands, so the code that throws puts the step number in it.
  std::string message;
};

// An unset directory leaves the RuntimeOptions default untouched, and an unset trace path sends
// the trace to the command's output stream.
struct Options {
  std::string scenarioPath;
  std::optional<std::string> tracePath;
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
};

constexpr const char* kUsage =
    "usage: torvex sim SCENARIO.json [--trace FILE] [--data-dir DIR] [--content DIR]\n";

// Returns the exit status when the command line says to stop (help, or a mistake).
std::optional<int> ParseArgs(const std::vector<std::string>& args, Options& o, std::ostream& out,
                             std::ostream& err) {
  CLI::App command("Runs a scenario headless and prints its trace, one JSON object per line.", "torvex sim");
  command.add_option("scenario", o.scenarioPath, "the scenario file")->required();
  command.add_option("--trace", o.tracePath, "write the trace to this file instead of standard output");
  command.add_option("--data-dir", o.dataDir, "keep the profile here (default: in memory)");
  cli::AddContentOption(command, o.contentDir);
  return cli::ParseCommandLine(command, kUsage, args, out, err);
}

// What the store holds under `key`, whichever type it has; null when absent.
json ReadPref(const std::string& key) {
  // The store is asked for one type after another, and the JSON value keeps the type that
  // answered.
  auto& store = engine::Prefs::Store();
  if (auto i = store.GetInt(key)) return *i;
  if (auto f = store.GetFloat(key)) return *f;
  if (auto t = store.GetText(key)) return *t;
  return nullptr;
}

class Runner {
 public:
  Runner(const Scenario& scenario, std::ostream& traceOut) : scenario_(scenario), trace_(traceOut) {}

  int Run(const Options& options, std::ostream& err) {
    err_ = &err;
    RuntimeOptions runtime;
    if (options.dataDir) runtime.dataDir = *options.dataDir;
    if (options.contentDir) runtime.contentDir = *options.contentDir;
    ProfileStatus profile;
    runtime.profileStatus = &profile;
    try {
      runtime.platform = ScenarioPlatform(scenario_);
      world_ = CreateGameWorld(runtime);
      clock_ = std::make_unique<ScenarioClock>(*world_);
      // The clock is set before the first scene loads, so nothing in that scene starts with
      // another time.
      clock_->Set(scenario_.clock ? *scenario_.clock : *ParseLocalDateTime(kDefaultClock));
      ApplyScenarioSettings(scenario_);
    } catch (const ScenarioError& e) {
      err << e.what() << "\n";
      return kExitBad;
    }
    // The initial preferences were written before the sink was installed, so trace_ has no record
    // of them; noting them here puts them in the end record. They are read back from the store
    // rather than copied from the scenario, which shows the type they were stored with: 3 under a
    // key declared Float is noted as a float.
    for (auto it = scenario_.prefs.begin(); it != scenario_.prefs.end(); ++it)
      trace_.NotePref(it.key(), ReadPref(it.key()));

    trace_.SetWorld(world_.get());
    // Installed before Start, or the records of the first scene's load would be missed.
    engine::trace::SetSink(&trace_);
    ReportProfileNotices(profile, "torvex sim", err);
    int status = kExitOk;
    try {
      Start();
      for (const Step& step : scenario_.steps) RunStep(step);
    } catch (const StepFailed& failure) {
      err << failure.message << "\n";
      status = kExitFailed;
    } catch (const engine::ContentError& e) {
      // This way out skips WriteEnd, so the sink is withdrawn here; it must not stay installed
      // once the Runner and its trace_ are gone.
      engine::trace::SetSink(nullptr);
      err << "content: " << e.what() << "\n";
      return kExitBad;
    } catch (const ScenarioError& e) {
      engine::trace::SetSink(nullptr);
      err << e.what() << "\n";
      return kExitBad;
    } catch (const nlohmann::json::exception& e) {
      // Content that reached the game unchecked; still a bad input, never a crash.
      engine::trace::SetSink(nullptr);
      err << "content: " << engine::PrintableText(e.what()) << "\n";
      return kExitBad;
    }
    // Reached after a full run and after a StepFailed alike. WriteEnd emits through the sink, so
    // it has to come before the sink is withdrawn.
    WriteEnd();
    engine::trace::SetSink(nullptr);
    return status;
  }

 private:
  engine::SceneManager& scenes() { return *world_->GetModule<engine::SceneManager>(); }
  engine::Input& input() { return *world_->GetModule<engine::Input>(); }

  void Start() {
    // An inline scene is first added under its own name and then loaded by that name, like a scene
    // of the build list.
    if (scenario_.startsInline()) {
      const std::string name = scenario_.start["name"].get<std::string>();
      scenes().AddScene(scenario_.start, "scenario:" + name);
      scenes().LoadSceneNow(name);
    } else if (scenario_.startsAtBoot()) {
      const std::string first = scenes().SceneNameAt(0);
      // Ends the run with status 2 through the ContentError handler in Run.
      if (first.empty()) throw engine::ContentError("build.json", "", "scenes", "the build list is empty");
      scenes().LoadSceneNow(first);
    } else {
      const std::string name = scenario_.start.get<std::string>();
      // Checked first so that a misspelt scene name is reported as a mistake in the scenario, not
      // in the content.
      if (!scenes().CanLoad(name))
        throw ScenarioError("scenario: start: no scene '" + engine::PrintableText(name, 80) +
                            "' in the build list");
      scenes().LoadSceneNow(name);
    }
  }

  void Frame() {
    if (autopilot_) {
      // Driven before the step so that the input it feeds is there for this frame. Once Drive
      // returns false the autopilot is dropped, but RunAutopilot goes on stepping until it sees a
      // result or runs out of frames.
      if (!autopilot_->Drive(*world_, input(), static_cast<float>(scenario_.dt))) autopilot_.reset();
    }
    world_->Step(scenario_.dt);
  }

  // Rounds to the nearest frame because the division can fall just short: 0.3 / 0.1 gives
  // 2.9999999999999996, which truncation would turn into 2 frames instead of 3. Times under half a
  // frame give 0.
  int FramesFor(double seconds) const { return static_cast<int>(std::llround(seconds / scenario_.dt)); }

  void RunStep(const Step& step) {
    switch (step.kind) {
      case Step::Kind::Wait:
        for (int i = 0, n = FramesFor(step.seconds); i < n; ++i) Frame();
        break;
      case Step::Kind::Frames:
        for (int i = 0; i < step.frames; ++i) Frame();
        break;
      case Step::Kind::Press:
        Press(step);
        break;
      case Step::Kind::Pointer:
        Pointer(step);
        break;
      case Step::Kind::Key:
        // The key is held for exactly one frame; without the Frame between them, down and up would
        // reach the game together.
        input().FeedKeyDown(step.target);
        Frame();
        input().FeedKeyUp(step.target);
        break;
      case Step::Kind::Until:
        Until(step, step.target, step.timeout);
        break;
      case Step::Kind::Autopilot:
        // With zero frames the step runs nothing and only drops an autopilot, if there is one.
        if (step.frames == 0) {
          autopilot_.reset();
          break;
        }
        RunAutopilot(step);
        break;
      case Step::Kind::Inspect:
        Inspect(step);
        break;
      case Step::Kind::Expect:
        Expect(step);
        break;
      case Step::Kind::Clock:
        // Either an absolute time or a shift by seconds; neither runs a frame.
        if (step.clockTime) {
          clock_->Set(*step.clockTime);
        } else {
          clock_->Move(step.seconds);
        }
        break;
    }
  }

  void Press(const Step& step) {
    const std::string where = "step " + std::to_string(step.index) + ": ";
    // The outcomes differ in weight. A target that is not shown is only noted on the error stream
    // and the scenario goes on, an unknown operation is a scenario mistake (status 2), and an
    // operation without a live object is a failed step (status 1).
    switch (PressTarget(*world_, step.target)) {
      case PressResult::kDone:
        break;
      case PressResult::kNotShown:
        *err_ << "sim: " << where << "'" << step.target
              << "' is not shown or not interactable; nothing pressed\n";
        break;
      case PressResult::kNoSuchOperation:
        throw ScenarioError("scenario: " + where + "no operation '" + step.target + "'");
      case PressResult::kNoLiveInstance:
        throw StepFailed{where + "nothing live to call " + step.target + " on"};
    }
  }

  void Pointer(const Step& step) {
    switch (step.pointer) {
      case Step::PointerAction::Down:
        pointer_ = {static_cast<float>(step.x), static_cast<float>(step.y)};
        input().FeedPointerDown(pointer_);
        for (int i = 0; i < step.frames; ++i) Frame();
        break;
      case Step::PointerAction::Move:
        // Without a position the move goes on from where the pointer was left by earlier steps.
        if (step.hasPosition) pointer_ = {static_cast<float>(step.x), static_cast<float>(step.y)};
        for (int i = 0; i < step.frames; ++i) {
          // dx and dy are per frame, not totals: from x 540, a dx of 10 over 3 frames feeds 550,
          // 560 and 570.
          pointer_ += engine::Vec2{static_cast<float>(step.dx), static_cast<float>(step.dy)};
          input().FeedPointerMove(pointer_);
          Frame();
        }
        break;
      case Step::PointerAction::Up:
        if (step.hasPosition) pointer_ = {static_cast<float>(step.x), static_cast<float>(step.y)};
        input().FeedPointerUp(pointer_);
        for (int i = 0; i < step.frames; ++i) Frame();
        break;
    }
  }

  void Until(const Step& step, const std::string& condition, double timeout) {
    // At least one frame, even for a timeout that rounds to 0.
    const int limit = std::max(1, FramesFor(timeout));
    // Tests once more than it steps: with a limit of 3 it runs 3 frames and tests 4 times, so a
    // happening in the last frame still counts, and one already recorded costs no frame.
    for (int i = 0; i <= limit; ++i) {
      if (trace_.Seen(condition, untilMark_)) {
        // The search starts at the previous until's mark, not at the start of this step, so
        // something a press caused at once is still found. Moving the mark on success means that
        // the next until needs a newer record.
        untilMark_ = trace_.Mark();
        return;
      }
      if (i < limit) Frame();
    }
    throw StepFailed{"step " + std::to_string(step.index) + ": '" + condition + "' did not happen within " +
                     std::to_string(timeout) + " s"};
  }

  void RunAutopilot(const Step& step) {
    autopilot_ = engine::automation::MakeAutopilot({step.human, scenario_.seed});
    if (!autopilot_)
      throw ScenarioError("scenario: step " + std::to_string(step.index) + ": this build has no autopilot");
    // A local mark: wins and losses from before this step do not count, and untilMark_ stays put,
    // so a later until can still find the autopilot's "onWin".
    const std::size_t mark = trace_.Mark();
    const int limit = std::max(1, FramesFor(step.timeout));
    for (int i = 0; i < limit; ++i) {
      if (trace_.Seen("onWin", mark) || trace_.Seen("onLose", mark)) {
        autopilot_.reset();
        return;
      }
      Frame();
    }
    // Dropped before the throw as well as on success, so no autopilot stays active after its step.
    autopilot_.reset();
    throw StepFailed{"step " + std::to_string(step.index) +
                     ": the autopilot did not finish the level within " + std::to_string(step.timeout) +
                     " s"};
  }

  void Inspect(const Step& step) {
    try {
      // Read before anything is emitted, so a failed read leaves no half-filled inspect record.
      // Both kinds of error become StepFailed; a ContentError let through would end the run with
      // status 2 and no end record.
      json values = ReadFields(*world_, step.target, step.fields);
      engine::trace::Emit("inspect", {{"object", DescribeTarget(*world_, step.target)}, {"values", values}});
    } catch (const InspectError& e) {
      throw StepFailed{"step " + std::to_string(step.index) + ": inspect: " + e.what()};
    } catch (const engine::ContentError& e) {
      throw StepFailed{"step " + std::to_string(step.index) + ": inspect: " + e.what()};
    }
  }

  void Expect(const Step& step) {
    for (auto it = step.expectations.begin(); it != step.expectations.end(); ++it) {
      const std::string& key = it.key();
      json actual;
      try {
        // "pref:coins" reads the preference "coins"; other keys lose their first six characters
        // and are read as a field of the world. The first expectation that fails ends the step.
        actual = key.rfind("pref:", 0) == 0 ? ReadPref(key.substr(5)) : ReadQualified(*world_, key.substr(6));
      } catch (const std::exception& e) {
        throw StepFailed{"step " + std::to_string(step.index) + ": expect " + key + ": " + e.what()};
      }
      if (!ValuesMatch(actual, it.value())) {
        throw StepFailed{"step " + std::to_string(step.index) + ": expected " + key + " = " +
                         it.value().dump() + ", found " + actual.dump()};
      }
    }
  }

  void WriteEnd() {
    // Stays null when the type is not registered or its fields cannot be read, so a run without a
    // level still gets its end record.
    json level = nullptr;
    if (const engine::TypeInfo* lm = engine::TypeRegistry::Get().Find("LevelManager")) {
      (void)lm;
      try {
        level = ReadFields(*world_, "LevelManager",
                           {"won", "lost", "totalEnemies", "currentEnemies", "headShots"});
      } catch (const std::exception&) {
        level = nullptr;
      }
    }
    json coins = nullptr;
    try {
      // A separate try, so a failure here does not lose the level values already read.
      coins = ReadField(*world_, "CurrencyManager", "coinsToAdd");
    } catch (const std::exception&) {
      coins = nullptr;
    }
    engine::trace::Emit("end", {{"prefs", trace_.writtenPrefs()}, {"level", level}, {"coinsToAdd", coins}});
  }

  // Held by reference: the scenario has to outlive the Runner.
  const Scenario& scenario_;
  TraceWriter trace_;
  // Declared ahead of the clock and the autopilot, so it is destroyed after both.
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<ScenarioClock> clock_;  // after the world: it reads the world's time
  std::unique_ptr<engine::automation::Autopilot> autopilot_;
  engine::Vec2 pointer_{540, 960};
  // Starts at 0, so the first until searches everything since the sink was installed.
  std::size_t untilMark_ = 0;
  // Set at the top of Run, before Press can write to it.
  std::ostream* err_ = nullptr;
};

}  // namespace

int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options parsed;
  if (std::optional<int> stop = ParseArgs(args, parsed, out, err)) return *stop;
  const Options* options = &parsed;
  Scenario scenario;
  try {
    scenario = LoadScenario(options->scenarioPath);
  } catch (const ScenarioError& e) {
    err << e.what() << "\n";
    return kExitBad;
  }
  std::ofstream file;
  std::ostream* traceOut = &out;
  if (options->tracePath) {
    // Opened only after the scenario has loaded, so a bad scenario does not empty an existing
    // trace file.
    file.open(*options->tracePath);
    if (!file) {
      err << "torvex sim: cannot write the trace to '" << *options->tracePath << "'\n";
      return kExitBad;
    }
    traceOut = &file;
  }
  // The runner keeps references to the scenario and the stream, both declared before it and so
  // destroyed after it.
  Runner runner(scenario, *traceOut);
  return runner.Run(*options, err);
}

}  // namespace app::sim
