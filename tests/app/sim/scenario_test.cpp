/*
 * Checks how scenario JSON becomes a Scenario with its list of steps, and how bad input is
 * refused. Good scenarios are parsed from inline text and read back field by field; bad ones must
 * end in a ScenarioError whose message holds a given fragment, so that someone writing a scenario
 * can find the fault. ParseScenario takes JSON that is already parsed, so faults in the text
 * itself, such as a repeated key, are tested through LoadScenario with a file on disk.
 */
#include "app/sim/scenario.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/sim/scenario_clock.h"
#include "tests/support/scratch_dir.h"

namespace app::sim {
namespace {

TEST(Scenario, ParsesEveryStepKind) {
  const Scenario s = ParseScenario(nlohmann::json::parse(R"({
    "start": "Level1", "dt": 0.02, "seed": 7, "prefs": {"Coins": 100}, "ads": false,
    "steps": [
      {"wait": 0.5}, {"frames": 3}, {"press": "Canvas/Start"}, {"press": "WinCanvas.PlayNextLevel"},
      {"pointer": "down", "x": 540, "y": 600}, {"pointer": "move", "dx": 4, "dy": -2, "frames": 10},
      {"pointer": "up"}, {"key": "R"}, {"until": "onWin", "timeout": 5}, {"autopilot": true},
      {"inspect": "LevelManager", "fields": ["won"]}, {"expect": {"pref:Coins": 140}},
      {"autopilot": "human"}
    ]})"));
  EXPECT_EQ(s.dt, 0.02);
  EXPECT_EQ(s.seed, 7u);
  // An ASSERT, because the checks below index up to steps[12] and would read past the end of a
  // shorter list.
  ASSERT_EQ(s.steps.size(), 13u);
  // `human` tells the two autopilot steps apart: steps[9] was written with true, steps[12] with
  // "human", and both are of the same kind.
  EXPECT_FALSE(s.steps[9].human);
  EXPECT_EQ(s.steps[12].kind, Step::Kind::Autopilot);
  EXPECT_TRUE(s.steps[12].human);
  EXPECT_EQ(s.steps[0].kind, Step::Kind::Wait);
  EXPECT_EQ(s.steps[5].kind, Step::Kind::Pointer);
  EXPECT_EQ(s.steps[5].pointer, Step::PointerAction::Move);
  EXPECT_EQ(s.steps[5].frames, 10);
  EXPECT_EQ(s.steps[5].dy, -2);
  EXPECT_EQ(s.steps[8].timeout, 5);
  EXPECT_EQ(s.steps[10].fields, (std::vector<std::string>{"won"}));
  // Step numbers count from 1, so steps[11] has index 12; the error messages below count the same
  // way, as in "step 2" for the second entry.
  EXPECT_EQ(s.steps[11].index, 12u);
  // `ads` is still a JSON value after parsing, and only its type is checked here.
  EXPECT_TRUE(s.ads.is_boolean());
}

TEST(Scenario, TheClockStartsAtALocalTimeAndStepsSetOrMoveIt) {
  const Scenario s = ParseScenario(nlohmann::json::parse(R"({
    "start": "Level1", "clock": "2026-12-25T23:59:30",
    "steps": [{"clock": "2026-12-26T00:00:05"}, {"clock": -90.5}]})"));
  // An ASSERT, since `*s.clock` is dereferenced below and an empty optional must not be.
  ASSERT_TRUE(s.clock.has_value());
  EXPECT_EQ(*s.clock, ParseLocalDateTime("2026-12-25T23:59:30"));
  ASSERT_EQ(s.steps.size(), 2u);
  EXPECT_EQ(s.steps[0].kind, Step::Kind::Clock);
  EXPECT_EQ(s.steps[0].clockTime, ParseLocalDateTime("2026-12-26T00:00:05"));
  // 30 seconds to midnight and 5 after it make 35, so the difference has to carry across the
  // change of date.
  EXPECT_EQ(*s.steps[0].clockTime - *s.clock, std::chrono::seconds(35));
  EXPECT_EQ(s.steps[1].kind, Step::Kind::Clock);
  // A clock step holds either a time to set or a move in seconds. A number leaves `clockTime`
  // empty, which is how the two are told apart, and the move may be negative and fractional.
  EXPECT_FALSE(s.steps[1].clockTime.has_value());
  EXPECT_EQ(s.steps[1].seconds, -90.5);
}

// `mentions` is a fragment that must occur somewhere in the error, not the whole message, so the
// wording around it can change without breaking a case.
struct BadScenario {
  const char* json;
  const char* mentions;
};

TEST(Scenario, BadScenariosNameTheKeyOrStep) {
  // Some of these look harmless at first sight: 2026-02-31 has the right shape but is no real
  // date, and 4294967297 is 2^32 + 1, which cut to 32 bits would pass as 1.
  const BadScenario cases[] = {
      {R"({})", "'start' is required"},
      {R"({"start": 3})", "'start'"},
      {R"({"start": "Level1", "speed": 2})", "unknown key 'speed'"},
      {R"({"start": "Level1", "dt": 0})", "'dt'"},
      {R"({"start": "Level1", "prefs": {"Coins": [1]}})", "prefs: 'Coins'"},
      {R"({"start": "Level1", "steps": [{"jump": 1}]})", "step 1: unknown step"},
      {R"({"start": "Level1", "steps": [{"frames": 1}, {"frames": -1}]})", "step 2"},
      {R"({"start": "Level1", "steps": [{"pointer": "down"}]})", "needs 'x' and 'y'"},
      {R"({"start": "Level1", "steps": [{"pointer": "drag", "x": 1, "y": 1}]})", "'pointer' must be"},
      {R"({"start": "Level1", "steps": [{"until": "onWin", "timeout": -1}]})", "'timeout'"},
      {R"({"start": "Level1", "steps": [{"expect": {"Coins": 1}}]})", "must start with"},
      {R"({"start": "Level1", "steps": [{"wait": 1, "extra": true}]})", "unknown key 'extra'"},
      {R"({"start": {"objects": []}})", "needs a \"name\""},
      {R"({"start": "Level1", "steps": [{"autopilot": "robot"}]})", "'autopilot' must be true, false or"},
      {R"({"start": "Level1", "clock": "tomorrow"})", "'clock' must be a local date and time"},
      {R"({"start": "Level1", "clock": "2026-02-31T00:00:00"})", "'clock'"},
      {R"({"start": "Level1", "clock": "2026-12-25 23:59:30"})", "'clock'"},
      {R"({"start": "Level1", "steps": [{"clock": true}]})", "step 1: 'clock' must be"},
      {R"({"start": "Level1", "steps": [{"clock": 60, "zone": "EAST-3"}]})", "unknown key 'zone'"},
      {R"({"start": "Level1", "steps": [{"clock": -1e308}]})", "step 1: 'clock' must be a move"},
      // Values that used to wrap around or run for ever.
      {R"({"start": "Level1", "steps": [{"wait": 1e308}]})", "step 1: 'wait' must be"},
      {R"({"start": "Level1", "steps": [{"wait": -0.5}]})", "'wait' must be"},
      {R"({"start": "Level1", "steps": [{"frames": 4294967297}]})", "'frames' must be a whole number from 0"},
      {R"({"start": "Level1", "steps": [{"pointer": "move", "dx": 1, "frames": 4294967297}]})", "'frames'"},
      {R"({"start": "Level1", "steps": [{"pointer": "down", "x": 1e300, "y": 0}]})", "'x' must be"},
      {R"({"start": "Level1", "steps": [{"until": "onWin", "timeout": 1e308}]})", "'timeout' must be"},
      {R"({"start": "Level1", "steps": [{"autopilot": true, "timeout": 0}]})", "'timeout' must be"},
      {R"({"start": "Level1", "steps": [{"autopilot": true, "timeout": -1}]})", "'timeout' must be"},
      {R"({"start": "Level1", "dt": 1e-300})", "'dt'"},
      {R"({"start": "Level1", "seed": -1})", "'seed'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // The catch takes ScenarioError alone. An exception of another type leaves the loop and fails
    // the test, so a raw JSON library error does not count as a proper refusal.
    try {
      ParseScenario(nlohmann::json::parse(c.json));
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST(Scenario, FilesThatAreNotJsonAreNamedWithTheirFault) {
  const torvex_test::ScratchDir dir("torvex-scenario");
  struct Case {
    const char* text;
    const char* mentions;
  };
  // 1e309 is past the largest double, about 1.8e308, and the byte 0xff cannot occur in UTF-8. The
  // literal is split after \xff because a hex escape takes in every hex digit that follows, so the
  // 1 would become part of it.
  const Case cases[] = {
      {R"({"start": "Level1", "steps": [{"wait": 1e309}]})", "number overflow"},
      {R"({"start": "Level1", "start": "Level2"})", "given twice"},
      {"{\"start\": \"Level\xff"
       "1\"}",
       "UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = (dir.path() / "s.json").string();
    // Every case writes over the same s.json, and the stream is closed at the end of the
    // statement, before LoadScenario opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    try {
      LoadScenario(file);
      ADD_FAILURE() << "accepted";
    } catch (const ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
      // The message must name the file as well as the fault.
      EXPECT_NE(std::string(e.what()).find("s.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace app::sim
