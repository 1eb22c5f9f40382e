// The win and lose sequences: their order, the time scale they restore, the level events they raise,
// the analytics they send and the level advance.
#include "game/progress/currency_manager.h"
#include "game/screens/fps_canvas.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using level_test::LevelTest;
using level_test::TraceRecord;
using Torvex::LevelManager;
using Torvex::SaveManager;

// Plays the win, lose and horde endings of a level and checks them through the trace: which
// records appear, in what order, at what real time and at what time scale. Each test begins with a
// manager that has already started, sets the progress it needs, triggers an ending and steps
// frames until the awaited event or screen is recorded. The slow-motion scale shared here
// separates waits in scaled time from waits in real time, since the two differ by a factor of
// about eight.
constexpr float kSlowMotion = 0.12f;

class WinAndLoseTest : public LevelTest {
 protected:
  // The frame runs the manager's Start, which prepares the hidden replay screen. Level5 is the
  // next level that a win later stores as the one to load.
  void SetUp() override {
    LevelTest::SetUp();
    lm = &AddLevelManager("Level5");
    Frames(1);
  }
  // The bullet is in flight: the world runs at 0.12.
  void InFlight() { world->SetTimeScale(kSlowMotion); }
  // Real time of the first matching record. A missing one fails the test without stopping it and
  // yields -1, so the time checks that follow may fail as well.
  double RealTimeOf(std::string_view kind, std::string_view name) const {
    const TraceRecord* r = trace.First(kind, name);
    EXPECT_NE(r, nullptr) << kind << " " << name;
    return r ? r->t : -1;
  }
  // Returns a copy of the fields, or a null value when nothing matches. Indexing that temporary
  // null yields null again, so the comparison fails instead of throwing.
  nlohmann::json Analytics(std::string_view name) const {
    const TraceRecord* r = trace.First("analytics", name);
    EXPECT_NE(r, nullptr) << name;
    return r ? r->fields : nlohmann::json();
  }
  LevelManager* lm = nullptr;
};

TEST_F(WinAndLoseTest, TheWinRestoresTimeAfterAQuarterSecondOfScaledTimeThenReplaysAndAdvances) {
  SaveManager::SetHighestLevel(4);
  // Drops what the setup wrote, including the preference record from the line above, because
  // IndexOf and First stop at the earliest match.
  trace.records.clear();
  // One enemy added and one death reported make this the last kill, which sets off the win
  // sequence.
  lm->AddEnemy(nullptr);
  InFlight();
  lm->OnEnemyDeath(nullptr);
  ASSERT_TRUE(StepUntil([&] { return trace.Count("event", "onWin") == 1; }));

  EXPECT_EQ(trace.Events(), (std::vector<std::string>{"onAllKill", "onPlayBack", "onWin"}));
  // The kill is announced while the world is still slow; the time scale is restored only later.
  EXPECT_FLOAT_EQ(trace.First("event", "onAllKill")->ts, kSlowMotion);
  // 0.25 s of scaled time at 0.12 is 2.08 s of real time; then 0.75 s at normal speed.
  const double allKill = RealTimeOf("event", "onAllKill");
  const double normal = RealTimeOf("timescale", "1");
  EXPECT_NEAR(normal - allKill, 0.25 / kSlowMotion, level_test::kFrame * 1.5);
  EXPECT_NEAR(RealTimeOf("event", "onPlayBack") - normal, 0.75, level_test::kFrame * 1.5);
  EXPECT_TRUE(lm->won);
  EXPECT_TRUE(lm->isPlayBack);
  EXPECT_EQ(trace.Count("spawn", "screens/ReplayCanvas"), 1);

  // Logged with the level just won, then advanced, then announced.
  const int playBack = trace.IndexOf("event", "onPlayBack");
  const int achieved = trace.IndexOf("analytics", "fb_mobile_level_achieved");
  const int highest = trace.IndexOf("pref", "HighestLevel");
  const int toLoad = trace.IndexOf("pref", "LevelToLoad");
  const int win = trace.IndexOf("event", "onWin");
  // A missing record has index -1, so this chain also fails if any of the four later steps was
  // never recorded; the event list above covers onPlayBack.
  EXPECT_LT(playBack, achieved);
  EXPECT_LT(achieved, highest);
  EXPECT_LT(highest, toLoad);
  EXPECT_LT(toLoad, win);
  EXPECT_EQ(Analytics("fb_mobile_level_achieved")["value"], 4.0);
  EXPECT_EQ(Analytics("fb_mobile_level_achieved")["params"]["fb_level"], "4");
  EXPECT_EQ(SaveManager::HighestLevel(), 5);
  EXPECT_EQ(SaveManager::LevelToLoad(), "Level5");
}

TEST_F(WinAndLoseTest, TheReplayScreenWaitsHiddenFromTheStartAndShowsWhenTheReplayBegins) {
  ASSERT_TRUE(lm->replayCanvasRef) << "prepared with the level";
  // Kept to show by identity that the replay later activates this same object.
  engine::GameObject* const prepared = lm->replayCanvasRef.Get();
  EXPECT_FALSE(prepared->activeSelf());
  EXPECT_EQ(trace.Count("spawn", "screens/ReplayCanvas"), 0) << "preparing it is no spawn";

  lm->AddEnemy(nullptr);
  InFlight();
  lm->OnEnemyDeath(nullptr);
  ASSERT_TRUE(StepUntil([&] { return trace.Count("event", "onPlayBack") == 1; }));
  EXPECT_EQ(lm->replayCanvasRef.Get(), prepared) << "shown, not built again";
  EXPECT_TRUE(prepared->activeSelf());
  ASSERT_EQ(trace.Count("spawn", "screens/ReplayCanvas"), 1);
  EXPECT_EQ(trace.First("spawn", "screens/ReplayCanvas")->frame, trace.First("event", "onPlayBack")->frame);
  // Both records fall in the same frame, so only their position in the trace shows that the screen
  // is up before the listeners hear of the replay.
  EXPECT_LT(trace.IndexOf("spawn", "screens/ReplayCanvas"), trace.IndexOf("event", "onPlayBack"));
  // StepUntil tests its condition between frames, so finding onWin already here means it was
  // raised in the same step as onPlayBack.
  EXPECT_EQ(trace.Count("event", "onWin"), 1) << "right after onPlayBack";

  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/WinCanvas") == 1; }));
  EXPECT_FALSE(prepared->activeSelf()) << "hidden for the win screen";
  EXPECT_EQ(trace.Count("spawn", "screens/ReplayCanvas"), 1);
}

TEST_F(WinAndLoseTest, TheWinScreenFollowsTheKillCamWithoutAnAdManager) {
  lm->AddEnemy(nullptr);
  lm->OnEnemyDeath(nullptr);
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/WinCanvas") == 1; }));
  // No recording: 0.15 s of scaled time after onWin.
  EXPECT_NEAR(RealTimeOf("spawn", "screens/WinCanvas") - RealTimeOf("event", "onWin"), 0.15,
              level_test::kFrame * 2.5);
  EXPECT_EQ(trace.Count("ad", "inter_show"), 0);
  // Leaves ample time for a second win screen to appear if anything were to open one.
  RealSeconds(5);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
}

TEST_F(WinAndLoseTest, TheLoseSequenceLogsRaisesAndOpensTheLoseScreenAtNormalSpeed) {
  SaveManager::SetHighestLevel(7);
  // With two names given, the event below carries the last one, Crate.
  lm->obstacleNames = {"Wall", "Crate"};
  InFlight();
  lm->LoseGame();
  EXPECT_TRUE(lm->lost);
  // No frame has been stepped yet, so the flag, the analytics record and the event all come from
  // the call itself.
  EXPECT_EQ(trace.Events(), std::vector<std::string>{"onLose"});
  EXPECT_LT(trace.IndexOf("analytics", "Level Failed"), trace.IndexOf("event", "onLose"));
  const nlohmann::json failed = Analytics("Level Failed");
  EXPECT_EQ(failed["value"], 7.0);
  // The whole object is compared: without an FPS canvas the average is 0, and without a currency
  // manager there is no coins_earned entry.
  EXPECT_EQ(failed["params"], (nlohmann::json{{"fb_level", "7"}, {"Obstacle", "Crate"}, {"Average_FPS", 0}}));

  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/LoseCanvas") == 1; }));
  // The wait is 0.25 s of scaled time, about 2.08 s of real time at 0.12, as in the win sequence.
  EXPECT_NEAR(RealTimeOf("timescale", "1") - RealTimeOf("event", "onLose"), 0.25 / kSlowMotion,
              level_test::kFrame * 1.5);
  EXPECT_EQ(trace.First("spawn", "screens/LoseCanvas")->ts, 1.0f);
  EXPECT_EQ(SaveManager::HighestLevel(), 7);  // a loss does not advance
  lm->LoseGame();                             // a second cause in the same level changes nothing
  RealSeconds(1);
  EXPECT_EQ(trace.Count("analytics", "Level Failed"), 1);
  EXPECT_EQ(trace.Count("spawn", "screens/LoseCanvas"), 1);
}

struct ParamsCase {
  std::vector<std::string> obstacles;
  // The average is their quotient cut to a whole number: 250 over 3 gives 83. A count of 0 gives 0
  // rather than a division by zero.
  int totalFps, counted;
  nlohmann::json expected;  // without coins_earned
};

TEST_F(WinAndLoseTest, LevelEventParameters) {
  auto& fps = world->CreateObject("FPS").AddComponent<Torvex::FPSCanvas>();
  Torvex::FPSCanvas::instance = &fps;
  auto& coins = world->CreateObject("Coins").AddComponent<Torvex::CurrencyManager>();
  // 20 coins times the multiplier 3 make the 60 expected in every case below.
  coins.coinsToAdd = 20;
  coins.rewardAdCoinMultiplier = 3;
  SaveManager::SetHighestLevel(3);

  const std::vector<ParamsCase> cases = {
      {{}, 0, 0, {{"fb_level", "3"}, {"Average_FPS", 0}}},
      {{"Wall"}, 250, 3, {{"fb_level", "3"}, {"Obstacle", "Wall"}, {"Average_FPS", 83}}},
      {{"A", "B", "C"}, 59, 1, {{"fb_level", "3"}, {"Obstacle", "C"}, {"Average_FPS", 59}}},
  };
  for (const auto& c : cases) {
    // Without this, First would keep returning the record of the first case.
    trace.records.clear();
    lm->obstacleNames = c.obstacles;
    fps.totalFPS = c.totalFps;
    fps.totalCounted = c.counted;
    lm->LogLevelAchieved();
    nlohmann::json expected = c.expected;
    expected["coins_earned"] = 60.0;
    EXPECT_EQ(Analytics("fb_mobile_level_achieved")["params"], expected) << c.expected.dump();
    EXPECT_EQ(Analytics("fb_mobile_level_achieved")["value"], 3.0);
  }
  // A static that the fixture's TearDown leaves alone, so it is cleared while the canvas still
  // exists.
  Torvex::FPSCanvas::instance = nullptr;
}

TEST_F(WinAndLoseTest, AHordeLevelEndedByAnObstacleAdvancesWithoutAKillCam) {
  SaveManager::SetHighestLevel(9);
  InFlight();
  lm->WinHordeLevel();
  EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
  // This ending raises onLose and no onWin although the level advances, and the two flags checked
  // below stay false.
  EXPECT_EQ(trace.Events(), std::vector<std::string>{"onLose"});
  EXPECT_LT(trace.IndexOf("timescale", "1"), trace.IndexOf("analytics", "fb_mobile_level_achieved"));
  EXPECT_LT(trace.IndexOf("pref", "HighestLevel"), trace.IndexOf("event", "onLose"));
  EXPECT_EQ(Analytics("fb_mobile_level_achieved")["params"]["fb_level"], "9");
  // The event carries 9, the level just finished, while the stored level has already moved on to
  // 10.
  EXPECT_EQ(SaveManager::HighestLevel(), 10);
  EXPECT_FALSE(lm->won);
  EXPECT_FALSE(lm->lost);

  // No replay and no slow-motion wait come first, so two frames are enough for the win screen.
  Frames(2);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
  EXPECT_EQ(trace.Count("spawn", "screens/ReplayCanvas"), 0);
  EXPECT_EQ(trace.Count("analytics", "Level Failed"), 0);

  // However often a win path runs, the level rises once per attempt.
  lm->IncreaseLevel();
  lm->WinGame();
  EXPECT_EQ(SaveManager::HighestLevel(), 10);
}

}  // namespace
