// The title (first level of a run only), the start screen, the tutorial panel and its text, and the
// tap-to-shoot overlay with the drag hint of the first level.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/animator.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/game_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/instruction_canvas_manager.h"
#include "game/screens/lose_canvas.h"
#include "game/screens/start_canvas.h"
#include "game/screens/title_canvas.h"
#include "game/screens/tutorial_canvas.h"
#include "game/screens/tutorial_text_handler.h"
#include "game/screens/win_canvas.h"
#include "game/shooter/player_controller.h"
#include "tests/game/home_screens/home_test_support.h"

namespace {

using level_test::MakeTemplate;
using Torvex::GameManager;
using Torvex::InstructionCanvasManager;
using Torvex::LevelManager;
using Torvex::SaveManager;
using Torvex::TitleCanvas;

// A title cut down to what TitleCanvas uses: an animator on the same object and a child bound as
// its button.
std::shared_ptr<const engine::Template> TitleTemplate() {
  return MakeTemplate("screens/TitleCanvas", nlohmann::json::parse(R"({
    "components": [{"type": "Animator"}, {"type": "TitleCanvas", "button": {"ref": "Button"}}],
    "children": [{"name": "Button"}]})"));
}

class TitleTest : public home_test::HomeTest {};

TEST_F(TitleTest, TheTitleShowsOnlyOnTheFirstLevelOfARun) {
  // The flag is static and outlives any one world, so it is lowered first. The assertion after it
  // then shows that adding a GameManager raises it.
  GameManager::firstOpen = false;
  world->CreateObject("App").AddComponent<GameManager>();  // the start scene's app-wide object
  ASSERT_TRUE(GameManager::firstOpen);

  // Three level attempts in a row; before the third a scene holding another GameManager is loaded.
  const bool shown[] = {true, false, true};
  // The first level uses up the flag and shows the title, and the second finds it lowered. Before
  // the third, a new GameManager raises it again, so the title returns although the run of the
  // test has not been restarted.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
    if (attempt == 2) world->CreateObject("App (again)").AddComponent<GameManager>();
    // The trace keeps growing through all three attempts, so each one compares with the count it
    // started from.
    const int before = trace.Count("spawn", "screens/TitleCanvas");
    auto& lm = AddLevelManager();
    lm.titleCanvas = TitleTemplate();
    Frames(2);
    EXPECT_EQ(trace.Count("spawn", "screens/TitleCanvas") - before, shown[attempt] ? 1 : 0);
    EXPECT_FALSE(GameManager::firstOpen);
    world->Destroy(lm.gameObject());  // the level scene goes
    // The old level manager is gone after this frame, before the next attempt adds its own.
    Frames(1);
  }
}

TEST_F(TitleTest, TheTitleAnimatesAtNormalPaceAndLeavesWhenTheBulletIsFired) {
  auto& lm = AddLevelManager();
  lm.titleCanvas = TitleTemplate();
  Frames(2);
  ASSERT_TRUE(lm.titleCanvasRef);
  auto* title = lm.titleCanvasRef->GetComponent<TitleCanvas>();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(title->anim);
  EXPECT_TRUE(title->anim->GetBool("show"));
  // The title subscribes when it starts; this count is compared with the one after the shot.
  EXPECT_EQ(lm.onBulletShot.HandlerCount(), 1u);

  world->SetTimeScale(0.12f);
  Frames(1);
  // The animator's speed is set to the inverse of the time scale: 1 / 0.12 is about 8.33, and 8.33
  // * 0.12 is 1 again. It is adjusted as frames run, so one frame must pass after the scale
  // changes.
  EXPECT_NEAR(title->anim->speed, 1 / 0.12f, 1e-3f);

  lm.OnBulletShot();
  EXPECT_FALSE(title->anim->GetBool("show"));
  EXPECT_FALSE(title->button->activeSelf());
  // The handler is removed while the event it answers is still being raised, so the event has to
  // cope with losing a handler in the middle of a call.
  EXPECT_EQ(lm.onBulletShot.HandlerCount(), 0u) << "the title lets go of the shot";
}

class StartAndTutorialTest : public home_test::HomeTest {};

TEST_F(StartAndTutorialTest, TheStartScreenShowsTheLevelAndStartsIt) {
  SaveManager::SetHighestLevel(7);
  auto& lm = AddLevelManager();
  // The level needs a tab bar of its own here, because starting the game has to hide that as well
  // as the start screen.
  lm.tabsCanvas = MakeTemplate("screens/TabsCanvas", {{"name", "TabsCanvas"}});
  auto& screen = world->CreateObject("StartCanvas");
  auto& start = screen.AddComponent<Torvex::StartCanvas>();
  start.display = &world->CreateObject("Display", &screen).AddComponent<engine::Text>();
  Frames(2);
  EXPECT_EQ(start.display->text, "Level 7");

  engine::InvokeOperation(start, "StartGame", nullptr);
  // Both screens go within the call itself, while the start event is looked for a frame later.
  EXPECT_FALSE(screen.activeSelf());
  EXPECT_FALSE(lm.tabsCanvasRef->activeSelf());
  Frames(1);
  EXPECT_EQ(trace.Count("event", "onGameStart"), 1);
}

TEST_F(StartAndTutorialTest, TheTutorialPanelIsReachableUntilItCloses) {
  auto& panel = world->CreateObject("TutorialCanvas");
  auto& tutorial = panel.AddComponent<Torvex::TutorialCanvas>();
  // The instance is set as soon as the component is added, before a frame has run, and reads empty
  // one frame after the panel closes.
  EXPECT_EQ(Torvex::TutorialCanvas::instance.Get(), &tutorial);
  tutorial.CloseCanvas();
  Frames(1);
  EXPECT_FALSE(Torvex::TutorialCanvas::instance);
}

TEST_F(StartAndTutorialTest, TheTutorialPanelHidesAtTheShotAndUnderEveryCoveringScreen) {
  // Two of the entries capture the fixture, not the world: each case replaces the world, and
  // looking it up through the fixture when the entry runs finds the new one.
  const std::vector<std::pair<const char*, std::function<void(LevelManager&)>>> moments = {
      {"the shot", [](LevelManager& lm) { lm.OnBulletShot(); }},
      {"the golden gun's shot", [](LevelManager& lm) { lm.OnGoldenBulletShot(); }},
      {"a loss", [](LevelManager& lm) { lm.LoseGame(); }},
      {"the win, with its kill-cam", [](LevelManager& lm) { lm.JustWinGame(); }},
      {"the win screen opens",
       [this](LevelManager&) { world->CreateObject("Win").AddComponent<Torvex::WinCanvas>(); }},
      {"the lose screen opens",
       [this](LevelManager&) { world->CreateObject("Lose").AddComponent<Torvex::LoseCanvas>(); }},
  };
  for (const auto& [label, moment] : moments) {
    SCOPED_TRACE(label);
    TearDown();
    SetUp();
    auto& lm = AddLevelManager();
    auto& panel = world->CreateObject("TutorialCanvas");
    panel.AddComponent<Torvex::TutorialCanvas>();
    Frames(2);
    // The panel must still be up after two quiet frames, so that its hiding can be put down to the
    // moment that follows.
    ASSERT_TRUE(panel.activeSelf());
    moment(lm);
    // Covering screens act when they start, so they are given frames to do so before the panel is
    // checked.
    Frames(2);
    EXPECT_FALSE(panel.activeSelf());
  }
}

TEST_F(StartAndTutorialTest, ATutorialTextHidesOncePastTheLastLevelScene) {
  // Five scenes in the build: a start-up scene and four levels, so levels above 4 are past them.
  auto& scenes = world->AddModule(std::make_unique<engine::SceneManager>(
      *world, std::filesystem::temp_directory_path() / "torvex_home_no_content"));
  // The scenes are given as JSON, so the content folder named above need not hold them; only their
  // number matters here and none is loaded.
  for (const char* name : {"Loading", "Level1", "Level2", "Level3", "Level4"}) {
    scenes.AddScene({{"name", name}}, std::string("scenes/") + name + ".json");
  }
  ASSERT_EQ(scenes.sceneCountInBuildSettings(), 5);
  // With the start-up scene taken off, 5 - 1 = 4 levels remain. Level 4 is the last with a scene
  // of its own and keeps the text; level 5 hides it.
  for (const auto& [level, shown] : {std::pair{4, true}, std::pair{5, false}}) {
    SCOPED_TRACE("level " + std::to_string(level));
    SaveManager::SetHighestLevel(level);
    auto& text = world->CreateObject("TutorialText");
    text.AddComponent<Torvex::TutorialTextHandler>();
    Frames(1);
    EXPECT_EQ(text.activeSelf(), shown);
  }
}

class TapToShootTest : public home_test::HomeTest {
 protected:
  // Both parts of the overlay start hidden and no frame is run here, so a test can still set the
  // level and can tap before the overlay has come up.
  void SetUp() override {
    HomeTest::SetUp();
    AddLevelManager();
    world->CreateObject("Player").AddComponent<Torvex::PlayerController>();
    auto& root = world->CreateObject("Overlay");
    overlay = &root.AddComponent<InstructionCanvasManager>();
    overlay->tapToShoot = &Child(root, "TapToShoot", false);
    overlay->dragToCurve = &Child(root, "DragToCurve", false);
  }
  bool Hint() const { return overlay->dragToCurve->activeSelf(); }
  bool Overlay() const { return overlay->tapToShoot->activeSelf(); }

  // Set again by each SetUp, so a test that rebuilds its world in a loop must go through this
  // member and not keep an older pointer.
  InstructionCanvasManager* overlay = nullptr;
};

TEST_F(TapToShootTest, OnTheFirstLevelTheTapShowsTheDragHintForHalfAScaledSecond) {
  SaveManager::SetHighestLevel(1);
  // Before the first frame the overlay has not started, and a tap then must not fire the bullet.
  overlay->TapToShoot();
  EXPECT_EQ(trace.Count("event", "onBulletShot"), 0) << "no tap before the overlay is up";
  Frames(1);
  ASSERT_TRUE(Overlay());
  ASSERT_TRUE(overlay->gameStarted);

  overlay->TapToShoot();
  EXPECT_EQ(trace.Count("event", "onBulletShot"), 1) << "the tap fires the bullet";
  EXPECT_FALSE(Overlay());
  EXPECT_TRUE(Hint());

  // The bullet's slow motion: half a scaled second lasts about 4.2 s of real time.
  world->SetTimeScale(0.12f);
  // The two waits bracket the end of the hint: 4.0 s * 0.12 = 0.48 scaled seconds, just short of a
  // half, and 4.3 s * 0.12 = 0.516, just past it.
  RealSeconds(4.0);
  EXPECT_TRUE(Hint());
  RealSeconds(0.3);
  EXPECT_FALSE(Hint());

  // A second tap must neither fire again nor bring the hint back; the count of one shot still
  // stands.
  overlay->TapToShoot();  // one tap per level
  Frames(1);
  EXPECT_FALSE(Hint());
  EXPECT_EQ(trace.Count("event", "onBulletShot"), 1);
}

TEST_F(TapToShootTest, FromTheSecondLevelOnNoDragHintShows) {
  for (int level : {2, 3, 40}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TearDown();
    SetUp();
    SaveManager::SetHighestLevel(level);
    Frames(1);
    overlay->TapToShoot();
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(trace.Count("event", "onBulletShot"), 1);
    world->SetTimeScale(0.12f);
    // The hint would come and go by itself, so it is looked for after every frame, not once at the
    // end. At 60 frames a second, 300 frames are 5 real seconds, or 0.6 scaled, longer than the
    // half second it would last.
    for (int i = 0; i < 300; ++i) {
      world->Step(level_test::kFrame);
      ASSERT_FALSE(Hint());
    }
  }
}

}  // namespace
