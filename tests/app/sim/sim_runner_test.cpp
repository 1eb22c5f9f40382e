/*
 * Runs whole scenarios through RunSimCommand, as the command line would, and judges them by exit
 * status, error text and trace. RunScenario writes the JSON to a scratch file, runs it and parses
 * each output line into a SimResult, whose Of picks the lines of one kind. Some tests use the
 * small inline scene kFixture, wrapped by WithSteps; others play Level1 itself, where
 * FingerOnLevel1 supplies the shot and the drag. Two tests go around the runner: one writes to a
 * TraceWriter directly, the other steps a World to watch the profile notices come and go.
 */
#include "app/sim/sim_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/runtime/profile_notice.h"
#include "app/sim/trace_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "engine/ui/text.h"
#include "tests/support/scratch_dir.h"

namespace app::sim {
namespace {

namespace fs = std::filesystem;

// Runs a scenario given as JSON text; returns the exit status and fills the trace lines.
struct SimResult {
  // Starts at a value that no test expects, so a result that was never filled in cannot pass for a
  // good run.
  int status = -1;
  std::vector<nlohmann::json> lines;
  std::string errors;

  // Returns copies in trace order, so element 0 is the earliest line of that kind. Each line must
  // have a "kind", because the const operator[] may not be used with a missing key.
  std::vector<nlohmann::json> Of(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines) {
      if (l["kind"] == kind) out.push_back(l);
    }
    return out;
  }
};

// The scratch directory lives until the return, so the scenario file is there for the whole run.
// The trace is collected in memory and parsed only after the run has ended.
SimResult RunScenario(const std::string& json, std::vector<std::string> extraArgs = {}) {
  const torvex_test::ScratchDir dir("torvex-sim");
  const fs::path file = dir.path() / "scenario.json";
  std::ofstream(file, std::ios::binary) << json;
  std::ostringstream out, err;
  SimResult run;
  // The scenario path goes in front of the options: {"--data-dir", d} becomes {file, "--data-dir",
  // d}.
  extraArgs.insert(extraArgs.begin(), file.string());
  run.status = RunSimCommand(extraArgs, out, err);
  run.errors = err.str();
  std::istringstream lines(out.str());
  // parse throws on a line that is not JSON, an empty one included, so every test that uses this
  // helper also checks the form of the trace.
  for (std::string line; std::getline(lines, line);) run.lines.push_back(nlohmann::json::parse(line));
  return run;
}

// A small scene of engine components: a sound that plays when shown, and a button that shows it.
const char* kFixture = R"({
  "name": "RunnerFixture",
  "objects": [
    {"name": "Speaker", "active": false,
     "components": [{"type": "AudioSource", "clip": {"clip": "audio/button_click.wav"}, "playOnAwake": true}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
     "children": [
       {"name": "Show", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 100]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": {"ref": "/Speaker"}, "call": "SetActive", "arg": true}]}]}]}
  ]})";

// Both parts are pasted in as raw JSON, so `steps` must be a complete array with its brackets.
std::string WithSteps(const std::string& steps) {
  return std::string(R"({"start": )") + kFixture + R"(, "steps": )" + steps + "}";
}

// The Speaker starts inactive with playOnAwake set, so its sound can come only once the button's
// onClick has called SetActive(true). Exactly one sound from it shows that the press went all the
// way through.
TEST(SimRunner, RunsStepsAndTracesWhatHappens) {
  SimResult run = RunScenario(WithSteps(R"([
      {"frames": 2},
      {"press": "Canvas/Show"},
      {"frames": 1},
      {"inspect": "Speaker", "fields": ["active"]},
      {"expect": {"field:Speaker.active": true}}])"));
  // When the run fails, the runner's own error text is the useful message, and the checks after it
  // would only index into missing lines.
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.Of("sound").size(), 1u);
  EXPECT_EQ(run.Of("sound")[0]["object"], "Speaker");
  ASSERT_EQ(run.Of("inspect").size(), 1u);
  EXPECT_EQ(run.Of("inspect")[0]["values"]["active"], true);
  const auto& end = run.lines.back();
  EXPECT_EQ(end["kind"], "end");
  for (const char* key : {"frame", "t", "ts", "kind"}) EXPECT_TRUE(run.lines.front().contains(key)) << key;
  EXPECT_EQ(run.lines.front()["kind"], "scene");
}

// 0 means the scenario ran through, 1 that it ran but an expectation or an `until` was not met,
// and 2 that the scenario or its content was refused. A script can thus tell a failed check from a
// mistake in its input.
TEST(SimRunner, ExitStatusTellsHowTheRunEnded) {
  struct Case {
    const char* what;
    std::string scenario;
    int status;
  };
  // The failed expectation relies on the fixture's Speaker being inactive at the start, and the
  // timeout on nothing in that scene raising onWin within 0.1 s.
  const Case cases[] = {
      {"ran to the end", WithSteps(R"([{"frames": 1}])"), 0},
      {"expectation failed", WithSteps(R"([{"expect": {"field:Speaker.active": true}}])"), 1},
      {"until timed out", WithSteps(R"([{"until": "onWin", "timeout": 0.1}])"), 1},
      {"bad step", WithSteps(R"([{"fly": true}])"), 2},
      {"unknown scene", R"({"start": "NoSuchLevel"})", 2},
      {"broken inline content",
       R"({"start": {"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]}})", 2},
      {"number beyond a double", R"({"start": "Level1", "steps": [{"wait": 1e309}]})", 2},
      {"number beyond a double in a scene",
       R"({"start": {"name": "Big", "objects": [{"name": "A", "position": [0, 1e309, 0]}]}})", 2},
      {"pref of the wrong type", std::string(R"({"start": )") + kFixture + R"(, "prefs": {"Coins": "many"}})",
       2},
      {"int pref out of range",
       std::string(R"({"start": )") + kFixture + R"(, "prefs": {"HighestLevel": 1e300}})", 2},
      {"wait past a day", WithSteps(R"([{"wait": 4294967297}])"), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimResult run = RunScenario(c.scenario);
    EXPECT_EQ(run.status, c.status) << run.errors;
    // Any status but 0 must come with an explanation on the error stream.
    if (c.status != 0) {
      EXPECT_FALSE(run.errors.empty());
    }
  }
}

TEST(SimRunner, PrefsAreTypedAndReportedAtTheEnd) {
  SimResult run = RunScenario(std::string(R"({"start": )") + kFixture +
                              R"(, "prefs": {"Coins": 100, "HighestLevel": 3, "LevelToLoad": "Level3"},
                            "steps": [{"expect": {"pref:Coins": 100, "pref:HighestLevel": 3, "pref:LevelToLoad": "Level3"}}]})");
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto& prefs = run.lines.back()["prefs"];
  EXPECT_EQ(prefs["HighestLevel"], 3);
  EXPECT_EQ(prefs["LevelToLoad"], "Level3");
  // A comparison with 100 could not show this, since the JSON library treats 100 and 100.0 as
  // equal; only the type check tells an int from a float.
  EXPECT_TRUE(prefs["Coins"].is_number_float());  // Coins is declared a float
}

TEST(SimRunner, SameScenarioSameTrace) {
  const std::string scenario = WithSteps(R"([{"frames": 5}, {"press": "Canvas/Show"}, {"wait": 0.5}])");
  SimResult a = RunScenario(scenario), b = RunScenario(scenario);
  ASSERT_EQ(a.status, 0) << a.errors;
  // Whole lines are compared, `frame`, `t` and `ts` included, so a value that changes from run to
  // run in any field breaks the test.
  EXPECT_EQ(a.lines, b.lines);
}

// The Speaker is inactive and so not shown. Pressing it leaves the status at 0 and the object as
// it was, and only the message on the error stream tells that the press had no effect.
TEST(SimRunner, PressingAHiddenControlDoesNothing) {
  SimResult run = RunScenario(
      WithSteps(R"([{"press": "Speaker"}, {"frames": 1}, {"expect": {"field:Speaker.active": false}}])"));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("not shown"), std::string::npos);
}

// The debug panels' way in is an invisible corner a player may touch by chance: a tap there must
// give itself away by no click (it still counts towards the ten that open the panel).
TEST(SimRunner, TheHiddenWaysIntoTheDebugPanelsMakeNoSound) {
  // The tapCount checks prove that both presses arrived; without them, silence could just as well
  // mean that the buttons were missed.
  SimResult run = RunScenario(R"({"start": "boot", "steps": [
      {"until": "scene:Level1", "timeout": 10},
      {"frames": 2},
      {"press": "LevelSelectDebugCanvas/TapButton"},
      {"press": "MediatorDebugCanvas/TapButton"},
      {"frames": 5},
      {"expect": {"field:LevelSelectDebuggerController.tapCount": 1,
                  "field:MediatorDebugController.tapCount": 1}}]})");
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const auto& sound : run.Of("sound"))
    EXPECT_EQ(sound["object"].get<std::string>().find("TapButton"), std::string::npos) << sound.dump();
}

// --- the first level, played with a finger ---

// Level1 from a fresh store: the finger goes down on the tap-to-shoot control, which fires at once,
// and then makes `moves` (each {dx, dy, frames}) without being lifted; then `after` steps.
std::string FingerOnLevel1(const std::string& moves, const std::string& after) {
  // The commas around `moves` are fixed, so neither argument may be empty, but each may hold
  // several steps separated by commas.
  return R"({"start": "Level1", "steps": [
      {"frames": 3},
      {"pointer": "down", "x": 540, "y": 960},
      {"frames": 1},
      )" +
         moves + R"(,
      )" +
         after + "]}";
}

// Gives the time of the first line with this kind and name. A missing line fails the test but does
// not stop it, and the -1 returned then only lets the caller's arithmetic go on.
double TimeOf(const SimResult& run, const std::string& kind, const std::string& name) {
  for (const auto& line : run.Of(kind)) {
    if (line.value("name", "") == name) return line["t"].get<double>();
  }
  ADD_FAILURE() << "no " << kind << " '" << name << "'";
  return -1;
}

TEST(SimRunner, TheFingerThatFiresGoesOnToSteer) {
  SimResult run =
      RunScenario(FingerOnLevel1(R"({"pointer": "move", "dx": 6, "dy": 4, "frames": 10})",
                                 R"({"inspect": "BulletController", "fields": ["lookAngle", "tiltAngle"]})"));
  ASSERT_EQ(run.status, 0) << run.errors;
  // Fired on the press, before any release.
  EXPECT_EQ(run.Of("event").at(0)["name"], "onBulletShot");
  // Copied by value on purpose: Of returns a temporary vector, and a reference into it would
  // dangle after this statement.
  const auto values = run.Of("inspect").at(0)["values"];
  EXPECT_GT(values["lookAngle"].get<double>(), 2) << "dragging right turns the bullet right";
  // Pitching up makes tiltAngle smaller, so an upward drag, a positive dy, must give a negative
  // angle.
  EXPECT_LT(values["tiltAngle"].get<double>(), -1) << "dragging up pitches it up";
}

TEST(SimRunner, AShotSteeredAwayOrIntoTheGroundEndsAsALossWithinSeconds) {
  struct Case {
    const char* label;
    const char* moves;
    const char* obstacle;  // the level's last obstacle name, reported with the loss
    double withinSeconds;
  };
  const Case cases[] = {
      {"steered out to the side", R"({"pointer": "move", "dx": 15, "dy": 0, "frames": 40})", "LevelBounds",
       5},
      {"steered up into the sky", R"({"pointer": "move", "dx": 0, "dy": 15, "frames": 30})", "LevelBounds",
       5},
      {"a dive", R"({"pointer": "move", "dx": 0, "dy": -15, "frames": 20})", "LevelBounds", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The first `until` allows 8 seconds for the loss and the second 3 more for the lose screen;
    // running out of either gives status 1, which the next check catches.
    SimResult run = RunScenario(FingerOnLevel1(
        c.moves, R"({"until": "onLose", "timeout": 8}, {"until": "spawn:LoseCanvas", "timeout": 3})"));
    ASSERT_EQ(run.status, 0) << run.errors;
    // Measured from the shot, not from the start of the scene, so the frames before the finger
    // goes down do not count. The limits of 5 and 2 seconds are tighter than the 8 allowed above.
    EXPECT_LT(TimeOf(run, "event", "onLose") - TimeOf(run, "event", "onBulletShot"), c.withinSeconds);
    bool failed = false;
    for (const auto& line : run.Of("analytics")) {
      // Other analytics lines may be in the trace; only the level's failure is looked at, and
      // `failed` makes sure there was one, since the loop would pass without a match.
      if (line["name"] != "Level Failed") continue;
      failed = true;
      EXPECT_EQ(line["params"]["Obstacle"], c.obstacle);
    }
    EXPECT_TRUE(failed) << "the loss is reported";
    bool impact = false;
    for (const auto& line : run.Of("sound")) impact = impact || line["clip"] == "audio/obstacle_impact.wav";
    EXPECT_TRUE(impact) << "the obstacle's sound plays";
    // The last trace line carries the level's final state, which must agree with the events.
    EXPECT_EQ(run.lines.back()["level"]["lost"], true);
  }
}

TEST(SimRunner, TraceLinesStayJsonWhateverTextTheyCarry) {
  std::ostringstream out;
  TraceWriter trace(out);
  // 0xff is not valid UTF-8 and could not go into JSON as it stands. The string is split so that
  // the following 1 is not read as part of the hex escape.
  trace.Write("log", {{"text", std::string("no scene 'Level\xff"
                                           "1'")}});
  const nlohmann::json line = nlohmann::json::parse(out.str());
  // The bad byte comes back as EF BF BD, the UTF-8 form of the replacement character U+FFFD, and
  // the text on both sides of it is kept.
  EXPECT_EQ(line["text"],
            "no scene 'Level\xEF\xBF\xBD"
            "1'");
}

TEST(SimRunner, AProfileThatCannotSaveSaysSoInTheTraceAndOnStderr) {
  const torvex_test::ScratchDir dir("torvex-sim-profile");
  struct Case {
    const char* what;
    // A function rather than a path, so that the files are made only when the loop reaches the
    // case. The lambdas hold `dir` by reference, which is sound because it is declared before them
    // and outlives the loop.
    std::function<fs::path()> prepare;  // the data directory to run with
    const char* notice;
  };
  const Case cases[] = {
      {"data directory is a file",
       [&] {
         std::ofstream(dir.path() / "file") << "x";
         return dir.path() / "file";
       },
       "Progress cannot be saved: "},
      {"damaged store",
       [&] {
         fs::create_directories(dir.path() / "damaged");
         // Puts plain text where the store expects its SQLite file, in a directory made just
         // before because the stream would not create it.
         std::ofstream(engine::PrefsFilePath(dir.path() / "damaged")) << "not a database at all, just text";
         return dir.path() / "damaged";
       },
       "Your saved progress was damaged and has been set aside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimResult run = RunScenario(WithSteps(R"([{"frames": 1}])"), {"--data-dir", c.prepare().string()});
    // A profile that cannot be used does not stop the scenario: the run still ends with 0 and the
    // trouble is only reported.
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find(c.notice), std::string::npos) << run.errors;
    bool traced = false;
    // In the trace the notice must begin the log text, as find has to return 0, while on the error
    // stream it may stand anywhere.
    for (const auto& line : run.Of("log"))
      traced = traced || line["text"].get<std::string>().find(c.notice) == 0;
    EXPECT_TRUE(traced);
  }
}

TEST(ProfileNotice, TheFirstScreenShowsEachNoticeAboveEverythingAndAcrossLoads) {
  engine::World world;
  // A default status has no notices, and then not even an empty ProfileNotice object may be made.
  ShowProfileNotices(world, ProfileStatus{});
  EXPECT_EQ(world.FindObject("ProfileNotice"), nullptr);  // nothing to say, nothing shown

  ProfileStatus status;
  status.saving = false;
  status.notices = {"Your saved progress was damaged and has been set aside",
                    "Progress cannot be saved: another Torvex is using this profile"};
  ShowProfileNotices(world, status);
  engine::GameObject* notice = world.FindObject("ProfileNotice");
  ASSERT_NE(notice, nullptr);
  // The notice belongs to the persistent scene, not to the one being shown, so that it can outlast
  // a scene load.
  EXPECT_EQ(notice->sceneId(), engine::kPersistentScene);
  for (std::size_t i = 0; i < status.notices.size(); ++i) {
    // The children are numbered from 1, so notices[0] is looked up as ProfileNotice/Notice1/Text.
    engine::GameObject* line = world.FindObject("ProfileNotice/Notice" + std::to_string(i + 1) + "/Text");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<engine::Text>()->text, status.notices[i]);
    // The text must not be a raycast target, or it could take taps meant for the controls beneath
    // it.
    EXPECT_FALSE(line->GetComponent<engine::Text>()->raycastTarget);
  }
  // It goes after a few seconds.
  for (int i = 0; i < static_cast<int>(kProfileNoticeSeconds * 10) + 2; ++i) world.Step(0.1);
  // The loop has stepped the world in tenths of a second for the notice's whole time and two steps
  // more: a duration of 6 seconds would give 62 steps, or 6.2 s. The spare steps keep rounding in
  // the summed time from leaving the object just short of its end.
  EXPECT_EQ(world.FindObject("ProfileNotice"), nullptr);
}

}  // namespace
}  // namespace app::sim
