#include "app/sim/sim_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace app::sim {
namespace {

namespace fs = std::filesystem;

// Runs a scenario given as JSON text; returns the exit status and fills the trace lines.
struct SimResult {
  int status = -1;
  std::vector<nlohmann::json> lines;
  std::string errors;

  std::vector<nlohmann::json> Of(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines) {
      if (l["kind"] == kind) out.push_back(l);
    }
    return out;
  }
};

SimResult RunScenario(const std::string& json) {
  const fs::path file = fs::temp_directory_path() /
                        ("torvex_sim_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
  std::ofstream(file) << json;
  std::ostringstream out, err;
  SimResult run;
  run.status = RunSimCommand({file.string()}, out, err);
  run.errors = err.str();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) run.lines.push_back(nlohmann::json::parse(line));
  fs::remove(file);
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

std::string WithSteps(const std::string& steps) {
  return std::string(R"({"start": )") + kFixture + R"(, "steps": )" + steps + "}";
}

TEST(SimRunner, RunsStepsAndTracesWhatHappens) {
  SimResult run = RunScenario(WithSteps(R"([
      {"frames": 2},
      {"press": "Canvas/Show"},
      {"frames": 1},
      {"inspect": "Speaker", "fields": ["active"]},
      {"expect": {"field:Speaker.active": true}}])"));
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

TEST(SimRunner, ExitStatusTellsHowTheRunEnded) {
  struct Case {
    const char* what;
    std::string scenario;
    int status;
  };
  const Case cases[] = {
      {"ran to the end", WithSteps(R"([{"frames": 1}])"), 0},
      {"expectation failed", WithSteps(R"([{"expect": {"field:Speaker.active": true}}])"), 1},
      {"until timed out", WithSteps(R"([{"until": "onWin", "timeout": 0.1}])"), 1},
      {"bad step", WithSteps(R"([{"fly": true}])"), 2},
      {"unknown scene", R"({"start": "NoSuchLevel"})", 2},
      {"broken inline content",
       R"({"start": {"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]}})", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimResult run = RunScenario(c.scenario);
    EXPECT_EQ(run.status, c.status) << run.errors;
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
  EXPECT_TRUE(prefs["Coins"].is_number_float());  // Coins is declared a float
}

TEST(SimRunner, SameScenarioSameTrace) {
  const std::string scenario = WithSteps(R"([{"frames": 5}, {"press": "Canvas/Show"}, {"wait": 0.5}])");
  SimResult a = RunScenario(scenario), b = RunScenario(scenario);
  ASSERT_EQ(a.status, 0) << a.errors;
  EXPECT_EQ(a.lines, b.lines);
}

TEST(SimRunner, PressingAHiddenControlDoesNothing) {
  SimResult run = RunScenario(
      WithSteps(R"([{"press": "Speaker"}, {"frames": 1}, {"expect": {"field:Speaker.active": false}}])"));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("not shown"), std::string::npos);
}

}  // namespace
}  // namespace app::sim
