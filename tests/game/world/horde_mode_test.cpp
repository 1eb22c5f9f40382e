// Horde mode: the countdown runs in real seconds through slow motion and wins the level when it
// ends; a crash into an obstacle also ends the level as a win.
#include "engine/ui/text.h"
#include "game/world/horde_mode_controller.h"
#include "tests/game/world/level_kinds_test_support.h"

namespace {

class HordeModeTest : public level_kinds_test::LevelKindsTest {
 protected:
  // The display, the time and the enemies are all in place before the single frame that starts
  // them. The three enemies stand side by side at x = -3, 0 and 3, thirty units ahead.
  void AddHorde(float seconds) {
    engine::GameObject& canvas = world->CreateObject("HordeCanvas");
    display = &world->CreateObject("Timer", &canvas).AddComponent<engine::Text>();
    horde = &canvas.AddComponent<Torvex::HordeModeController>();
    horde->timerDisplay = display;
    horde->timer = seconds;
    for (int i = 0; i < 3; ++i) {
      AddEnemy("Horde" + std::to_string(i), {static_cast<float>(i * 3 - 3), 0, 30},
               [](Torvex::EnemyController& e) { e.isHorde = true; });
    }
    Frames(1);
  }
  Torvex::HordeModeController* horde = nullptr;
  engine::Text* display = nullptr;
};

// Ten real seconds at a time scale of 0.12 are only 1.2 game seconds, so a countdown on game time
// would still be near 9 when this one has to reach 0.
TEST_F(HordeModeTest, TheCountdownRunsInRealSecondsAtSlowMotionAndWinsWithTheKillCam) {
  auto& missions = AddMissions();
  AddHorde(10);
  EXPECT_EQ(display->text, "10");
  // Aimed up and away from everything: the shot hits nothing.
  bulletObject->transform().SetRotation(engine::Quat::Euler(-80, 0, 0));
  lm->OnBulletShot();
  world->SetTimeScale(0.12f);
  std::vector<std::string> shown;
  for (int second = 0; second < 10; ++second) {
    // Reading halfway through each second keeps clear of the moment the number changes. The
    // display rounds up: with 9.5 seconds left it shows "10", and with 0.5 left it shows "1".
    RealSeconds(0.5);
    shown.push_back(display->text);
    RealSeconds(0.5);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
  // The loop has already used up the ten seconds, so only a short margin is left for the win to
  // arrive.
  ASSERT_TRUE(StepUntil([&] { return lm->won; }, 0.5));
  EXPECT_EQ(display->text, "0");
  EXPECT_EQ(lm->currentEnemies, 3) << "won with the horde still walking";
  ASSERT_TRUE(StepUntil([&] { return trace.Count("event", "onPlayBack") == 1; }, 3));
  EXPECT_FALSE(display->gameObject().activeSelf()) << "the countdown is hidden for the kill-cam";
  int hordeEvents = 0;
  // Other missions may be reported as well, so only the horde events are counted; exactly one
  // shows that the win is not reported again while the kill-cam starts.
  for (auto e : missions.events) hordeEvents += e == Torvex::MissionObj::MissionType::HordeComplete ? 1 : 0;
  EXPECT_EQ(hordeEvents, 1);
}

TEST_F(HordeModeTest, ACrashIntoAnObstacleEndsTheLevelAsAWinAndStopsTheCountdown) {
  AddHorde(10);
  Obstacle(4);
  Fire();
  // The end of the level is announced through onLose even though it counts as a win, so the checks
  // below tell the two apart by the lost flag and the saved level.
  ASSERT_TRUE(StepUntil([&] { return trace.Count("event", "onLose") == 1; }, 2));
  EXPECT_FALSE(lm->lost);
  EXPECT_EQ(Torvex::SaveManager::HighestLevel(), 2) << "advanced as a win";
  // Taken after the level has ended. Two more real seconds would lower a running countdown by two,
  // so an unchanged text means it has stopped.
  const std::string frozen = display->text;
  RealSeconds(2);
  EXPECT_EQ(display->text, frozen);
  EXPECT_EQ(trace.Count("event", "onPlayBack"), 0) << "no kill-cam";
}

}  // namespace
