#include "app/sim/level_playthrough.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace app::sim {
namespace {

using nlohmann::json;
using Outcome = LevelPlaythrough::Outcome;

// A small level in the shipped format: the manager with its screens, the player, the bullet, the
// camera, the tap-to-shoot control, one standing enemy ahead, and `extra` objects.
json Level(const std::string& name, const json& extra) {
  json scene = json::parse(R"({
    "objects": [
      {"name": "LevelManager", "components": [{
        "type": "LevelManager",
        "winCanvas": {"template": "screens/WinCanvas"},
        "loseCanvas": {"template": "screens/LoseCanvas"},
        "replayCanvas": {"template": "screens/ReplayCanvas"},
        "enemyCountCanvas": {"template": "screens/EnemyCountCanvas"},
        "currencyManager": {"template": "screens/CurrencyManager"},
        "nextLevel": "Level1"}]},
      {"template": "props/Ground", "name": "Ground"},
      {"name": "LevelBounds", "components": [{"type": "LevelBounds"}]},
      {"template": "characters/Player", "name": "Player",
       "set": {"PlayerController": {"bullet": {"ref": "Bullet"}}}},
      {"template": "shooter/Bullet", "name": "Bullet", "position": [0.3, 1.4, 0.75]},
      {"template": "shooter/CameraRig", "name": "CameraRig"},
      {"template": "screens/TapToShootCanvas", "name": "TapToShootCanvas"},
      {"template": "characters/Enemy", "name": "Enemy1", "position": [0, 0, 10]}
    ]})");
  scene["name"] = name;
  for (const json& object : extra) scene["objects"].push_back(object);
  return scene;
}

json Wall(const char* name, std::vector<float> position, std::vector<float> scale) {
  return {{"template", "props/Wall"}, {"name", name}, {"position", position}, {"scale", scale}};
}

PlaythroughOptions Quick() {
  PlaythroughOptions options;
  options.timeoutSeconds = 20;
  return options;
}

// The shares of a build list cover every scene exactly once, whatever the number of shares.
TEST(LevelPlaythrough, TheSharesOfABuildListTakeEachSceneOnce) {
  for (const int count : {1, 2, 3, 4, 7}) {
    for (std::size_t position = 0; position < 12; ++position) {
      int takers = 0;
      for (int index = 1; index <= count; ++index)
        takers += BuildListShare{index, count}.Includes(position) ? 1 : 0;
      EXPECT_EQ(takers, 1) << "scene " << position << " of " << count << " shares";
    }
  }
  EXPECT_TRUE((BuildListShare{2, 4}.Includes(5)));
  EXPECT_FALSE((BuildListShare{2, 4}.Includes(4)));
}

TEST(LevelPlaythrough, TheAutopilotWinsEveryShippedLevelAndSkipsScenesWithoutALevel) {
  const std::vector<LevelPlaythrough> levels = PlayShippedLevels();
  std::vector<std::string> names;
  for (const LevelPlaythrough& level : levels) {
    names.push_back(level.level);
    EXPECT_TRUE(level.won()) << Describe(level);
    EXPECT_GT(level.seconds, 0.5) << level.level;
  }
  // The loading screen and the title scene hold no LevelManager.
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
            (std::vector<std::string>{"Level1", "Level2", "Level3", "Level4", "Level5", "Level6"}));
  for (const std::string& name : names) EXPECT_EQ(name.rfind("Level", 0), 0u) << name;
  EXPECT_EQ(Describe(levels.front()), "Level1: won by the autopilot");
}

TEST(LevelPlaythrough, ASceneWithoutALevelIsNotPlayed) {
  EXPECT_FALSE(PlayBuildListScene("Loading").has_value());
  EXPECT_FALSE(
      PlayInlineScene(json::parse(R"({"name": "Empty", "objects": [{"name": "Sun"}]})")).has_value());
}

TEST(LevelPlaythrough, ALevelTheAutopilotCannotWinIsReportedWithWhy) {
  struct Case {
    const char* name;
    json extra;
    Outcome outcome;
    const char* line;
  };
  const std::vector<Case> cases = {
      // A wall just in front of the gun, too near and too wide to turn away from.
      {"WallAtTheMuzzle", json::array({Wall("Wall", {0, 5, 2}, {60, 12, 0.4f})}), Outcome::Lost,
       "WallAtTheMuzzle: the autopilot could not win it (lost into an obstacle)"},
      // A bystander just in front of the gun.
      {"CivilianAtTheMuzzle",
       json::array({json{{"template", "characters/Civilian"},
                         {"name", "Civilian"},
                         {"position", {0.3, 0, 2.5}},
                         {"scale", {3, 3, 3}}}}),
       Outcome::Lost, "CivilianAtTheMuzzle: the autopilot could not win it (lost by killing a civilian)"},
      // The only enemy shut in a box of walls: every way to it is stopped.
      {"EnemyInABox",
       json::array(
           {Wall("Front", {0, 2.5f, 8.8f}, {3, 5, 0.4f}), Wall("Back", {0, 2.5f, 11.2f}, {3, 5, 0.4f}),
            Wall("Left", {-1.5f, 2.5f, 10}, {0.4f, 5, 2.8f}),
            Wall("Right", {1.5f, 2.5f, 10}, {0.4f, 5, 2.8f}), Wall("Roof", {0, 5, 10}, {3.4f, 0.4f, 2.8f})}),
       Outcome::TimedOut, "EnemyInABox: the autopilot could not win it (timed out after 20 s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<LevelPlaythrough> played = PlayInlineScene(Level(c.name, c.extra), Quick());
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->level, c.name);
    EXPECT_EQ(played->outcome, c.outcome);
    EXPECT_FALSE(played->won());
    EXPECT_EQ(Describe(*played), c.line);
  }
}

TEST(LevelPlaythrough, ALevelWithoutBoundsIsRejectedUnplayed) {
  json scene = Level("Boundless", json::array());
  auto& objects = scene["objects"];
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [](const json& object) { return object.value("name", "") == "LevelBounds"; }),
                objects.end());
  const std::optional<LevelPlaythrough> played = PlayInlineScene(scene, Quick());
  ASSERT_TRUE(played.has_value());
  EXPECT_EQ(played->outcome, Outcome::Failed);
  EXPECT_EQ(played->seconds, 0);
  EXPECT_EQ(
      Describe(*played),
      "Boundless: the autopilot could not win it (it has no LevelBounds: a missed shot would never end)");
}

TEST(LevelPlaythrough, TheHumanBotPlaysWithinAPersonsLimitsAndTheSameSeedPlaysTheSameGame) {
  // A few seeds on the first level; `torvex validate` plays the full forty on every level.
  const HumanRecord first = PlayAsHuman("Level1", 3);
  const HumanRecord again = PlayAsHuman("Level1", 3);
  EXPECT_EQ(first.tries, 3);
  EXPECT_TRUE(first.failure.empty()) << first.failure;
  EXPECT_EQ(first.won, again.won);
  EXPECT_GE(first.won, 2) << Describe(first);
  EXPECT_EQ(Describe(HumanRecord{"Level9", 40, 21, ""}), "Level9: the human bot won 21 of 40 tries (52%)");
  EXPECT_TRUE((HumanRecord{"Level9", 40, 20, ""}).clearsBar());
  EXPECT_FALSE((HumanRecord{"Level9", 40, 19, ""}).clearsBar());
}

TEST(LevelPlaythrough, TheFixtureLevelIsWinnableWithoutTheObstacles) {
  // The same level with nothing in the way, so the cases above fail because of what they add.
  const std::optional<LevelPlaythrough> played = PlayInlineScene(Level("OpenField", json::array()), Quick());
  ASSERT_TRUE(played.has_value());
  EXPECT_TRUE(played->won()) << Describe(*played);
}

}  // namespace
}  // namespace app::sim
