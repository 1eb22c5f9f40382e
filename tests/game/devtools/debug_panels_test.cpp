// The hidden developer panels: ten quick taps open them, they keep themselves across scene loads,
// the level list follows the build list, and the sensitivity slider sets what the bullet steers with.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/media/media_resources.h"
#include "engine/media/media_types.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_types.h"
#include "game/devtools/devtools_types.h"
#include "game/devtools/level_select_debug.h"
#include "game/devtools/level_select_debugger_controller.h"
#include "game/devtools/mediator_debug_controller.h"
#include "game/progress/save_manager.h"
#include "game/screens/screens_types.h"
#include "tests/game/shooter/shooter_test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using level_test::MakeTemplate;
using Torvex::LevelSelectDebuggerController;
using Torvex::MediatorDebugController;
using Torvex::SaveManager;

// Builds the developer panels by hand in a test world, with a scratch content folder standing
// behind the scene list. Tests tap the panels, step frames and read back what is shown, stored or
// loaded.
class DebugPanels : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterUiTypes();
    Torvex::RegisterDevtoolsTypes();
  }
  void TearDown() override {
    // The instances are static and outlive the test's world, so they are cleared here; otherwise
    // the next test's panel would start with an instance already set.
    LevelSelectDebuggerController::instance = nullptr;
    MediatorDebugController::instance = nullptr;
    LevelTest::TearDown();
  }

  // A content folder whose build list holds these scenes, each an empty scene file.
  engine::SceneManager& BuildList(const std::vector<std::string>& names) {
    // The scene files and build.json are written first and the SceneManager is created last, so
    // the folder is complete when the manager receives its path. The world owns the module;
    // callers only get a reference.
    std::filesystem::create_directories(content_.path() / "scenes");
    nlohmann::json list = nlohmann::json::array();
    for (const auto& name : names) {
      list.push_back(name);
      std::ofstream(content_.path() / "scenes" / (name + ".json")) << nlohmann::json{{"name", name}}.dump();
    }
    std::ofstream(content_.path() / "build.json") << nlohmann::json{{"scenes", list}}.dump();
    return world->AddModule(std::make_unique<engine::SceneManager>(*world, content_.path()));
  }

  // The level-select panel, as its template lays it out, placed in the current scene.
  LevelSelectDebuggerController& AddLevelSelect() {
    // The batch lives until the function returns, so all the references below are set while it is
    // still open.
    engine::World::Batch batch(*world);
    auto& root = world->CreateObject("LevelSelectDebugCanvas");
    auto& panel = root.AddComponent<LevelSelectDebuggerController>();
    panel.levelSelectContent = &world->CreateObject("Panel", &root);
    panel.levelSelectContent->SetActive(false);
    panel.content = &world->CreateObject("Levels", panel.levelSelectContent.Get());
    panel.buttonRef = &world->CreateObject("TapButton", &root);
    auto& sensitivity = world->CreateObject("Sensitivity", panel.levelSelectContent.Get());
    panel.sensitivitySlider = &sensitivity.AddComponent<engine::Slider>();
    panel.sensitivityText = &world->CreateObject("Value", &sensitivity).AddComponent<engine::Text>();
    // The label starts as "?", so an entry that never received its number would show up in
    // EntryTexts as "?" instead of passing unnoticed.
    panel.levelSelectPrefab = MakeTemplate("devtools/LevelSelectEntry", nlohmann::json::parse(R"({
      "components": [{"type": "RectTransform"}, {"type": "LevelSelectDebug"}],
      "children": [{"name": "Label", "components": [{"type": "Text", "text": "?"}]}]})"));
    return panel;
  }

  std::vector<std::string> EntryTexts(const LevelSelectDebuggerController& panel) const {
    std::vector<std::string> texts;
    // The flag includes inactive objects, which is needed because the entries sit under a panel
    // that starts hidden. The parent check below keeps only the entries of the given panel.
    for (auto* entry : world->FindAll<Torvex::LevelSelectDebug>(true)) {
      if (entry->gameObject().parent() == panel.content.Get()) texts.push_back(entry->textRef->text);
    }
    return texts;
  }

  torvex_test::ScratchDir content_{"torvex-debug-panels"};
};

struct Taps {
  const char* what;
  std::vector<double> gaps;  // real seconds before each tap (time scale 1)
  bool opens;
};

TEST_F(DebugPanels, TheTenthQuickTapOpensAndAPauseStartsTheCountAgain) {
  // The rows close in on the allowed pause from both sides: 0.75 s still counts, 0.85 s starts
  // again. The tap that ends a pause is itself the first of the new count, so in the fourth row
  // the tap after 1.0 s plus the nine quick ones make ten.
  const Taps cases[] = {
      {"ten quick taps", std::vector<double>(10, 0.3), true},
      {"nine quick taps", std::vector<double>(9, 0.3), false},
      {"a pause of 0.8 s before the tenth", {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.85}, false},
      {"a pause, then ten more", {0.1, 0.1, 0.1, 1.0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, true},
      {"every tap just inside the window", std::vector<double>(10, 0.75), true},
  };
  auto& ads = engine::services::Platform::Get().GetAds();
  for (const Taps& c : cases) {
    SCOPED_TRACE(c.what);
    auto& panel = AddLevelSelect();
    auto& mediator = world->CreateObject("MediatorDebugCanvas").AddComponent<MediatorDebugController>();
    Frames(1);
    // The ads service is shared by all the cases and its count keeps growing, so each case
    // compares the difference.
    const int debuggerBefore = ads.DebuggerShownCount();
    for (double gap : c.gaps) {
      RealSeconds(gap);
      panel.Tap();
      mediator.Tap();
    }
    EXPECT_EQ(panel.levelSelectContent->activeSelf(), c.opens);
    EXPECT_EQ(panel.buttonRef->activeSelf(), !c.opens);
    EXPECT_EQ(ads.DebuggerShownCount() - debuggerBefore, c.opens ? 1 : 0);
    // Both panels go before the next case, and the extra frame lets the destruction take effect,
    // so the next pair does not meet an earlier copy.
    world->Destroy(panel.gameObject());
    world->Destroy(mediator.gameObject());
    Frames(1);
  }
}

TEST_F(DebugPanels, OpeningShowsTheStoredSensitivityAndCloseHidesThePanelAgain) {
  SaveManager::SetDebugSensitivity(0.42f);
  auto& panel = AddLevelSelect();
  Frames(1);
  // Cleared after the setup, because storing 0.42 above and starting the panel may have left
  // records of their own; what remains to count comes from the taps.
  trace.records.clear();
  // No time passes between these taps, so none of them can start the count again.
  for (int i = 0; i < Torvex::TenTapGesture::kTaps; ++i) panel.Tap();
  EXPECT_FLOAT_EQ(panel.sensitivitySlider->value(), 0.42f);
  EXPECT_EQ(panel.sensitivityText->text, "42");
  EXPECT_EQ(trace.Count("pref", "DebugSensitivity"), 0) << "opening writes nothing";
  panel.Close();
  EXPECT_FALSE(panel.levelSelectContent->activeSelf());
  EXPECT_TRUE(panel.buttonRef->activeSelf());
}

// None of these scenes is called Level1, and 31 scenes give 30 levels, so just one scene is left
// out. In the next test Level1 is third in the list, and five scenes give three levels.
TEST_F(DebugPanels, ABuildOf31ScenesListsLevels1To30) {
  std::vector<std::string> names;
  for (int i = 0; i < 31; ++i) names.push_back("Scene" + std::to_string(i));
  BuildList(names);
  auto& panel = AddLevelSelect();
  Frames(1);
  EXPECT_EQ(panel.totalLevels, 30);
  std::vector<std::string> expected;
  for (int i = 1; i <= 30; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(EntryTexts(panel), expected);
}

// Entry "2" has to reach Level2, which is at index 3 of the build list, counting from 0; taking
// the number on the label as an index would load Level1 instead. The load is checked one frame
// after it is requested.
TEST_F(DebugPanels, TheLevelsStartAtLevel1AndAnEntryLoadsItsLevel) {
  engine::SceneManager& scenes = BuildList({"Loading", "GameStart", "Level1", "Level2", "Level3"});
  scenes.LoadSceneNow("GameStart");
  auto& panel = AddLevelSelect();
  Frames(1);
  EXPECT_EQ(EntryTexts(panel), (std::vector<std::string>{"1", "2", "3"}));
  for (auto* entry : world->FindAll<Torvex::LevelSelectDebug>(true)) {
    if (entry->textRef->text == "2") entry->LoadLevel();
  }
  Frames(1);
  EXPECT_EQ(scenes.activeSceneName(), "Level2");
  EXPECT_TRUE(panel.gameObject().activeSelf()) << "the panel outlives the load";
}

TEST_F(DebugPanels, ThePanelsKeepOneCopyAcrossLoads) {
  engine::SceneManager& scenes = BuildList({"Loading", "GameStart", "Level1"});
  scenes.LoadSceneNow("GameStart");
  auto& first = AddLevelSelect();
  auto& firstMediator = world->CreateObject("MediatorDebugCanvas").AddComponent<MediatorDebugController>();
  Frames(1);
  scenes.LoadScene("Level1");
  Frames(2);
  EXPECT_EQ(LevelSelectDebuggerController::instance.Get(), &first);
  EXPECT_EQ(MediatorDebugController::instance.Get(), &firstMediator);

  // The later copies must be the ones to go. Checking the count alone would not show that, so the
  // instance is also compared with the address of the first panel.
  AddLevelSelect();  // the start scene's copy, met again
  world->CreateObject("MediatorDebugCanvas").AddComponent<MediatorDebugController>();
  Frames(2);
  EXPECT_EQ(world->FindAll<LevelSelectDebuggerController>(true).size(), 1u);
  EXPECT_EQ(world->FindAll<MediatorDebugController>(true).size(), 1u);
  EXPECT_EQ(LevelSelectDebuggerController::instance.Get(), &first);
}

// The slider as the shipped panel wires it, and a bullet in flight steering with what it stored.
class SensitivitySlider : public shooter_test::ShooterTest {
 protected:
  // This fixture reads the real content folder instead of a scratch one, so the types named by the
  // shipped template must be registered before it is instantiated.
  void SetUp() override {
    ShooterTest::SetUp();
    engine::RegisterUiTypes();
    Torvex::RegisterDevtoolsTypes();
    Torvex::RegisterScreensTypes();  // the click sound on every button
    engine::RegisterMediaTypes();
    engine::RegisterMediaResourceLoaders();
    world->AddModule(
        std::make_unique<engine::SceneManager>(*world, std::filesystem::path(TORVEX_SOURCE_DIR) / "content"));
  }
  void TearDown() override {
    LevelSelectDebuggerController::instance = nullptr;
    ShooterTest::TearDown();
  }
  // The look angle a ten-pixel drag adds to a fresh shot.
  float LookAfterDrag() {
    // The starting angle is read after the press has had its own frame, so the difference holds
    // only what the move from x 500 to x 510 added. The release at the end leaves no finger down
    // for the next measurement.
    Fire();
    input->FeedPointerDown({500, 500});
    Frames(1);
    const float before = engine::InspectComponent(*bullet, "lookAngle").get<float>();
    input->FeedPointerMove({510, 500});
    Frames(1);
    input->FeedPointerUp({510, 500});
    Frames(1);
    return engine::InspectComponent(*bullet, "lookAngle").get<float>() - before;
  }
};

TEST_F(SensitivitySlider, TheSliderStoresTheSensitivityShowsItFlooredAndTheBulletSteersWithIt) {
  engine::GameObject& canvas =
      engine::Instantiate(*world, *engine::LoadResource<engine::Template>("devtools/LevelSelectDebugCanvas"));
  auto* panel = canvas.GetComponent<LevelSelectDebuggerController>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->sensitivitySlider && panel->sensitivityText);
  // Measured before the slider is touched, so it reflects the default sensitivity of 0.5 that the
  // last check compares against.
  const float atDefault = LookAfterDrag();
  ASSERT_NE(atDefault, 0.0f);

  // 0.7512 is 75.12 percent: the text drops the fraction and shows 75, while the stored value
  // keeps all its digits.
  panel->sensitivitySlider->SetValue(0.7512f);  // three quarters and a little more
  EXPECT_FLOAT_EQ(SaveManager::DebugSensitivity(), 0.7512f);
  EXPECT_EQ(panel->sensitivityText->text, "75");

  panel->sensitivitySlider->SetValue(1.0f);
  // Clears the rotation left by the first drag so that the second shot is measured from the same
  // start. The angle grows in proportion to the sensitivity, so going from 0.5 to 1.0 must double
  // it, within a thousandth.
  bullet->ResetRotationValues();
  EXPECT_NEAR(LookAfterDrag(), atDefault * 2, std::abs(atDefault) * 1e-3f)
      << "1.0 steers twice as hard as 0.5";
}

}  // namespace
