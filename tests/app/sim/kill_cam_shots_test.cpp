// The kill-cam of shipped levels, played by the autopilot in the shipped camera rig, which slows the
// replay around each kill. Moments of the replay are compared in recorded time (seconds of the shot),
// whatever the replay's pace: enemy shots appear with their muzzle effect and explode when the replayed
// bullet reaches them, at the moments they did live; the last car blows up again when it did; every
// recorded frame is played; the enemies fall at the moments they fell live; and the follow-up screens
// open only once the slowed replay has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/runtime/game_runtime.h"
#include "app/sim/sim_runner.h"
#include "engine/core/automation.h"
#include "engine/core/input.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/replay/replay_object.h"
#include "engine/replay/replay_recorder.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/level_manager.h"
#include "game/shooter/kill_cam_director.h"
#include "game/world/enemy_controller_playback.h"
#include "tests/support/scratch_dir.h"

namespace app::sim {
namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTolerance = 2.5 * kFrame;

struct Spawn {
  std::string tmpl;
  double real;      // seconds since the world began
  double recorded;  // seconds of the shot: live since the recording began, in the replay played back
  bool replay;
};

// One replay frame as the test saw it after the step.
struct ReplayFrame {
  double real;
  float played;  // recorded seconds played
  float rate;
  float timeScale;
};

// A scenario run of a shipped level to its win screen, as trace lines.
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

// A shipped level played by the autopilot until the win screen, everything noted frame by frame.
class KillCamRun final : public engine::TraceSink {
 public:
  explicit KillCamRun(const std::string& level) {
    world_ = CreateGameWorld({});
    engine::trace::SetSink(this);
    world_->GetModule<engine::SceneManager>()->LoadSceneNow(level);
    recorder_ = &engine::ReplayRecorder::For(*world_);
    auto pilot = engine::automation::MakeAutopilot();
    engine::Input& input = *world_->GetModule<engine::Input>();
    auto* levelManager = world_->Find<Torvex::LevelManager>(true);
    int enemiesLeft = levelManager ? levelManager->currentEnemies : 0;
    for (int frame = 0; frame < 60 * 60 && !winScreenAt; ++frame) {
      if (pilot && !pilot->Drive(*world_, input, static_cast<float>(kFrame))) pilot.reset();
      const bool wasReplaying = recorder_->isReplaying();
      world_->Step(kFrame);
      const double now = world_->time().unscaledTime;
      if (recorder_->isRecording() && recordingStart < 0) recordingStart = now;
      if (levelManager && recorder_->isRecording()) {
        for (int drop = enemiesLeft - levelManager->currentEnemies; drop > 0; --drop)
          liveKills.push_back(now - recordingStart);
        enemiesLeft = levelManager->currentEnemies;
      }
      if (recorder_->isReplaying()) {
        if (duration == 0) duration = recorder_->duration();
        replay.push_back({now, recorder_->playbackTime(), recorder_->playbackRate(), world_->timeScale()});
        for (auto* twin : world_->FindAll<Torvex::EnemyControllerPlayBack>(true)) {
          if (twin->dead && std::find(fallen_.begin(), fallen_.end(), twin) == fallen_.end()) {
            fallen_.push_back(twin);
            replayKills.push_back(recorder_->playbackTime());
          }
        }
      } else if (wasReplaying && !replayStoppedAt) {
        replayStoppedAt = now;
        lastPlayed = replay.empty() ? 0 : replay.back().played;
      }
    }
    if (auto* director = world_->Find<Torvex::KillCamDirector>(true)) directorKills = director->killMoments();
    timeScaleAtEnd = world_->timeScale();
  }
  ~KillCamRun() override { engine::trace::SetSink(nullptr); }

  void Write(std::string_view kind, nlohmann::json fields) override {
    if (kind != "spawn") return;
    const std::string tmpl = fields.value("template", "");
    const double now = world_->time().unscaledTime;
    const bool replaying = recorder_->isReplaying();
    const double recorded = replaying ? recorder_->playbackTime() : now - recordingStart;
    if (tmpl == "screens/WinCanvas" && !winScreenAt) winScreenAt = now;
    spawns.push_back({tmpl, now, recorded, replaying});
  }

  std::vector<const Spawn*> Of(const std::string& tmpl, bool inReplay) const {
    std::vector<const Spawn*> out;
    for (const Spawn& s : spawns)
      if (s.tmpl == tmpl && s.replay == inReplay) out.push_back(&s);
    return out;
  }
  double ReplayRealSeconds() const { return replay.empty() ? 0 : replay.back().real - replay.front().real; }

  double recordingStart = -1;
  float duration = 0;
  std::vector<Spawn> spawns;
  std::vector<ReplayFrame> replay;
  std::vector<float> liveKills, replayKills, directorKills;
  std::optional<double> winScreenAt, replayStoppedAt;
  float lastPlayed = 0;
  float timeScaleAtEnd = 0;

 private:
  std::unique_ptr<engine::World> world_;
  engine::ReplayRecorder* recorder_ = nullptr;
  std::vector<const Torvex::EnemyControllerPlayBack*> fallen_;
};

TEST(KillCamShots, TheReplayedShotFlashesAndExplodesWhereAndWhenItDidLive) {
  for (const char* level : {"Level3", "Level6"}) {
    SCOPED_TRACE(level);
    const KillCamRun run(level);
    ASSERT_TRUE(run.winScreenAt) << "the win screen came";
    const auto muzzlesLive = run.Of("effects/ShotMuzzle", false);
    const auto muzzlesReplay = run.Of("effects/ShotMuzzle", true);
    const auto blastsLive = run.Of("effects/ShotExplosion", false);
    const auto blastsReplay = run.Of("effects/ShotExplosion", true);
    ASSERT_FALSE(muzzlesLive.empty()) << "the level has a shooting enemy";
    EXPECT_EQ(muzzlesReplay.size(), muzzlesLive.size());
    ASSERT_EQ(blastsLive.size(), muzzlesLive.size()) << "every shot was hit live";
    ASSERT_EQ(blastsReplay.size(), blastsLive.size()) << "and again in the kill-cam";
    for (std::size_t i = 0; i < blastsLive.size(); ++i) {
      SCOPED_TRACE("shot " + std::to_string(i));
      EXPECT_NEAR(muzzlesReplay[i]->recorded, muzzlesLive[i]->recorded, kTolerance);
      EXPECT_NEAR(blastsReplay[i]->recorded, blastsLive[i]->recorded, kTolerance);
      EXPECT_NEAR(blastsReplay[i]->recorded - muzzlesReplay[i]->recorded,
                  blastsLive[i]->recorded - muzzlesLive[i]->recorded, kTolerance);
    }
  }
}

TEST(KillCamShots, TheLastCarBlowsUpAgainAtTheSameMomentOfTheReplay) {
  const KillCamRun run("Level11");
  ASSERT_TRUE(run.winScreenAt) << "the win screen came";
  const auto live = run.Of("effects/CarExplosion", false);
  const auto replayed = run.Of("effects/CarExplosion", true);
  ASSERT_EQ(live.size(), 1u) << "the bullet blew up the last car";
  ASSERT_EQ(replayed.size(), 1u) << "and its twin again in the kill-cam";
  EXPECT_NEAR(replayed[0]->recorded, live[0]->recorded, kTolerance);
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

// Counts, in each frame's Update, the bodies of recorded objects that the physics still simulates.
class SimulatedRecordedBodies final : public engine::Component {
 public:
  std::vector<std::size_t> counts;  // by frame, from the frame it was added in

 protected:
  void Update() override {
    std::size_t simulated = 0;
    for (const engine::Rigidbody* body : world().FindAll<engine::Rigidbody>()) {
      if (!body->followsTransform() && body->GetComponent<engine::ReplayObject>() != nullptr) ++simulated;
    }
    counts.push_back(simulated);
  }
};

// The frame the kill-cam begins in does not simulate what its first pose replaces: the recorded
// bodies (the dead enemies' falling limbs among them) are driven already in that frame's Update,
// and were simulated up to the frame before.
TEST(KillCamShots, TheFrameTheKillCamBeginsInDoesNotSimulateTheReplayedBodies) {
  std::unique_ptr<engine::World> world = CreateGameWorld({});
  world->GetModule<engine::SceneManager>()->LoadSceneNow("Level2");
  auto& counter = world->CreateObject("Counter").AddComponent<SimulatedRecordedBodies>();
  engine::ReplayRecorder& recorder = engine::ReplayRecorder::For(*world);
  auto pilot = engine::automation::MakeAutopilot();
  engine::Input& input = *world->GetModule<engine::Input>();
  std::size_t firstStep = 0, replayFrame = 0;
  for (int frame = 0; frame < 60 * 60 && replayFrame == 0; ++frame) {
    if (pilot && !pilot->Drive(*world, input, static_cast<float>(kFrame))) pilot.reset();
    if (frame == 0) firstStep = counter.counts.size();
    world->Step(kFrame);
    if (recorder.isReplaying()) replayFrame = counter.counts.size() - 1;
  }
  ASSERT_GT(replayFrame, firstStep + 1) << "the kill-cam began";
  EXPECT_GT(counter.counts[replayFrame - 1], 0u) << "the dead fall until the frame before";
  EXPECT_EQ(counter.counts[replayFrame], 0u) << "nothing replayed is simulated in the kill-cam's first frame";
}

TEST(KillCamSlowDown, TheSlowedReplayPlaysEveryFrameKillsOnTimeAndOpensTheScreensAfterItsEnd) {
  for (const char* level : {"Level1", "Level3", "Level6"}) {
    SCOPED_TRACE(level);
    const KillCamRun run(level);
    ASSERT_TRUE(run.winScreenAt) << "the win screen came";
    ASSERT_GT(run.duration, 1.0f);
    ASSERT_FALSE(run.liveKills.empty());

    // The director noted the kills where the test saw them fall live.
    ASSERT_EQ(run.directorKills.size(), run.liveKills.size());
    for (std::size_t i = 0; i < run.liveKills.size(); ++i)
      EXPECT_NEAR(run.directorKills[i], run.liveKills[i], kTolerance) << "kill " << i;

    // Slowed around the kills: a slower pace in some frames, so the replay takes longer than the shot.
    const auto slowest =
        std::min_element(run.replay.begin(), run.replay.end(),
                         [](const ReplayFrame& a, const ReplayFrame& b) { return a.rate < b.rate; });
    ASSERT_NE(slowest, run.replay.end());
    EXPECT_NEAR(slowest->rate, 0.35f, 0.01f);
    EXPECT_GT(run.ReplayRealSeconds(), run.duration + 0.5);
    // The world slows with the replay (a falling enemy falls in slow motion), and is at full speed
    // again for the screens.
    for (const ReplayFrame& frame : run.replay) ASSERT_FLOAT_EQ(frame.timeScale, frame.rate);
    EXPECT_FLOAT_EQ(run.timeScaleAtEnd, 1);

    // Every recorded frame is played: the replay's clock never jumps by more than a frame of the shot,
    // never goes back, and reaches the recording's end before the end shot lets go of the replay.
    for (std::size_t i = 1; i < run.replay.size(); ++i) {
      const float step = run.replay[i].played - run.replay[i - 1].played;
      ASSERT_GE(step, 0.0f) << "frame " << i;
      ASSERT_LE(step, kFrame + 1e-4) << "frame " << i;
    }
    ASSERT_TRUE(run.replayStoppedAt) << "the end shot took over";
    EXPECT_GE(run.lastPlayed + 1e-4f, run.duration);

    // The enemies fall at the recorded moments of their live deaths (the kills the bullet makes; the
    // level's count also drops for destroyed enemy shots).
    ASSERT_FALSE(run.replayKills.empty());
    for (const float kill : run.replayKills) {
      const auto nearest =
          std::min_element(run.liveKills.begin(), run.liveKills.end(),
                           [&](float a, float b) { return std::abs(a - kill) < std::abs(b - kill); });
      EXPECT_NEAR(*nearest, kill, kTolerance);
    }

    // The screens: after the whole slowed replay and the 0.15 s beyond it.
    EXPECT_GE(*run.winScreenAt, *run.replayStoppedAt);
    EXPECT_GE(*run.replayStoppedAt - run.replay.front().real, run.ReplayRealSeconds() - kFrame);
  }
}

TEST(KillCamSlowDown, ThePaceEasesFromFullSpeedToTheSlowRateWithinTheWindow) {
  Torvex::KillCamDirector director;
  director.killPlaybackRate = 0.35f;
  director.killSlowWindow = 0.25f;
  director.killSlowEase = 0.1f;
  const std::vector<float> kills = {1.0f, 1.3f};
  struct Case {
    float t, rate;
  };
  for (const Case& c : std::vector<Case>{{0.0f, 1},
                                         {0.75f, 1},
                                         {0.8f, 0.35f + 0.65f * 0.5f},  // half-way through the ease
                                         {0.85f, 0.35f},
                                         {1.0f, 0.35f},
                                         {1.15f, 0.35f},  // between two close kills
                                         {1.5f, 0.35f + 0.65f * 0.5f},
                                         {1.55f, 1},
                                         {9.0f, 1}}) {
    EXPECT_NEAR(director.PlaybackRateAt(c.t, kills), c.rate, 1e-4f) << "at " << c.t;
  }
  EXPECT_FLOAT_EQ(director.PlaybackRateAt(1.0f, {}), 1) << "no kills, no slow-down";
  director.killPlaybackRate = 0;
  EXPECT_FLOAT_EQ(director.PlaybackRateAt(1.0f, kills), Torvex::KillCamDirector::kSlowestPlaybackRate)
      << "a replay never stands still";
  director.killSlowEase = 1;
  EXPECT_NEAR(director.PlaybackRateAt(1.0f, kills), Torvex::KillCamDirector::kSlowestPlaybackRate, 1e-4f)
      << "an ease wider than the window is the window";
}

}  // namespace
}  // namespace app::sim
