// Enemy shots in the kill-cam of the shipped levels that have them: the replayed shot appears with its
// muzzle effect and explodes when the replayed bullet reaches it, at the same moment of the shot as
// it did live.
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

std::vector<json> PlayToTheWinScreen(const std::string& level, bool retryFirst = false) {
  torvex_test::ScratchDir scratch("torvex-killcam-shots");
  const auto file = scratch.path() / "scenario.json";
  json steps = json::array();
  if (retryFirst) {
    // The level stands a moment and is started again, as the retry button does.
    steps.push_back({{"frames", 20}});
    steps.push_back({{"press", "RetryLevelCanvas.RetryLevel"}});
    steps.push_back({{"wait", 2}});
  }
  steps.push_back({{"autopilot", true}, {"timeout", 60}});
  steps.push_back({{"until", "spawn:WinCanvas"}, {"timeout", 30}});
  std::ofstream(file) << json{{"start", level}, {"steps", steps}}.dump();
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

// After a retry the level is built anew, with new effect copies and new twins: its kill-cam shows
// every death effect and popup of the shot again, as without the retry.
TEST(KillCamShots, AKillCamAfterARetryShowsTheShotLikeTheFirstTime) {
  struct Counts {
    int livePopups = 0, replayPopups = 0, liveBlood = 0, replayBlood = 0, replays = 0, levelStarts = 0;
  };
  auto count = [](const std::vector<json>& lines) {
    Counts c;
    bool replaying = false;
    for (const json& l : lines) {
      if (l["kind"] == "scene") {
        replaying = false;  // a level starting (again)
        ++c.levelStarts;
      }
      if (l["kind"] != "spawn") continue;
      const std::string tmpl = l["template"];
      if (tmpl == "screens/ReplayCanvas") {
        replaying = true;
        ++c.replays;
      }
      if (tmpl == "effects/KillPopup") ++(replaying ? c.replayPopups : c.livePopups);
      if (tmpl == "effects/Blood") ++(replaying ? c.replayBlood : c.liveBlood);
    }
    return c;
  };
  const Counts once = count(PlayToTheWinScreen("Level2"));
  const Counts retried = count(PlayToTheWinScreen("Level2", /*retryFirst=*/true));
  ASSERT_EQ(once.replays, 1);
  ASSERT_GT(retried.levelStarts, once.levelStarts) << "the level was started again";
  ASSERT_EQ(retried.replays, 1) << "the kill-cam ran after the retry";
  ASSERT_GT(once.liveBlood, 0) << "the shot killed";
  EXPECT_EQ(retried.liveBlood, once.liveBlood);
  EXPECT_EQ(retried.livePopups, once.livePopups);
  EXPECT_EQ(retried.replayPopups, retried.livePopups) << "every popup of the shot again in the kill-cam";
  EXPECT_EQ(retried.replayBlood, 0) << "the kill-cam shows no blood";
}

}  // namespace
}  // namespace app::sim
