// Enemy shots in the kill-cam of the shipped levels that have them: the replayed shot appears with its
// muzzle effect and explodes when the replayed bullet reaches it, at the same moment of the shot as
// it did live. The last car blows up again in the kill-cam at the moment it did in the shot.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_runner.h"
#include "tests/support/scratch_dir.h"

namespace app::sim {
namespace {

using nlohmann::json;

std::vector<json> PlayToTheWinScreen(const std::string& level) {
  torvex_test::ScratchDir scratch("torvex-killcam-shots");
  const auto file = scratch.path() / "scenario.json";
  std::ofstream(file) << json{
      {"start", level},
      {"steps",
       {{{"autopilot", true}, {"timeout", 60}},
        {{"until", "spawn:WinCanvas"},
         {"timeout", 30}}}}}.dump();
  std::ostringstream out, err;
  EXPECT_EQ(RunSimCommand({file.string()}, out, err), 0) << err.str();
  std::vector<json> lines;
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) lines.push_back(json::parse(line));
  return lines;
}

// Real seconds of the spawns of `tmpl`, before and after the kill-cam began.
struct Spawns {
  std::vector<double> live, replay;
};

TEST(KillCamShots, TheReplayedShotFlashesAndExplodesWhereAndWhenItDidLive) {
  for (const char* level : {"Level3", "Level6"}) {
    SCOPED_TRACE(level);
    const std::vector<json> lines = PlayToTheWinScreen(level);
    double replayAt = -1;
    Spawns muzzles, explosions;
    for (const json& l : lines) {
      if (l["kind"] != "spawn") continue;
      const std::string tmpl = l["template"];
      const double t = l["t"];
      if (tmpl == "screens/ReplayCanvas") replayAt = t;
      Spawns* spawns = tmpl == "effects/ShotMuzzle"      ? &muzzles
                       : tmpl == "effects/ShotExplosion" ? &explosions
                                                         : nullptr;
      if (spawns != nullptr) (replayAt < 0 ? spawns->live : spawns->replay).push_back(t);
    }
    ASSERT_GT(replayAt, 0) << "the kill-cam ran";
    ASSERT_FALSE(muzzles.live.empty()) << "the level has a shooting enemy";
    EXPECT_EQ(muzzles.replay.size(), muzzles.live.size());
    ASSERT_EQ(explosions.live.size(), muzzles.live.size()) << "every shot was hit live";
    ASSERT_EQ(explosions.replay.size(), explosions.live.size()) << "and again in the kill-cam";
    for (std::size_t i = 0; i < explosions.live.size(); ++i) {
      const double liveFlight = explosions.live[i] - muzzles.live[i];
      const double replayFlight = explosions.replay[i] - muzzles.replay[i];
      EXPECT_NEAR(replayFlight, liveFlight, 2.5 / 60) << "shot " << i;
    }
  }
}

TEST(KillCamShots, TheLastCarBlowsUpAgainAtTheSameMomentOfTheReplay) {
  const std::vector<json> lines = PlayToTheWinScreen("Level11");
  double shotAt = -1, replayAt = -1;
  Spawns blasts;
  for (const json& l : lines) {
    if (l["kind"] == "event" && l["name"] == "onBulletShot" && shotAt < 0) shotAt = l["t"];
    if (l["kind"] != "spawn") continue;
    const std::string tmpl = l["template"];
    if (tmpl == "screens/ReplayCanvas") replayAt = l["t"];
    if (tmpl == "effects/CarExplosion") (replayAt < 0 ? blasts.live : blasts.replay).push_back(l["t"]);
  }
  ASSERT_GT(shotAt, 0);
  ASSERT_GT(replayAt, 0) << "the kill-cam ran";
  ASSERT_EQ(blasts.live.size(), 1u) << "the bullet blew up the last car";
  ASSERT_EQ(blasts.replay.size(), 1u) << "and its twin again in the kill-cam";
  EXPECT_NEAR(blasts.replay[0] - replayAt, blasts.live[0] - shotAt, 2.5 / 60);
}

}  // namespace
}  // namespace app::sim
