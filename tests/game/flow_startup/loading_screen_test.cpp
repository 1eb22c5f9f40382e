// The loading screen: which level it opens, the order in which its bar fills across the two loads,
// and what survives them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_screen.h"
#include "game/progress/save_manager.h"
#include "tests/game/flow_startup/startup_test_support.h"

namespace {

using startup_test::ScratchContent;
using Torvex::SaveManager;

// Runs the start-up chain from the loading scene through the start scene to a level, with scenes
// written as JSON into a scratch folder. WriteApp must come first, as it writes the files and adds
// the scene manager; Boot then loads the first scene and steps the world until the loading screen
// is gone. Meanwhile the trace collects load and loaded records and Boot keeps the bar's fill per
// frame, so the tests can match both by frame number.
nlohmann::json LoadingScene() {
  return nlohmann::json::parse(R"({"name": "Loading", "objects": [
    {"name": "LoadingCanvas", "components": [{"type": "Canvas"}, {"type": "LoadingScreen", "loadingImg": {"ref": "LoadingCanvas/Bar"}}],
     "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "filled": true, "fillAmount": 0}]}]}]})");
}

// The marker object, Level1Marker for Level1, lets a test tell whether the scene's own objects are
// in the world. Objects in extra follow it.
nlohmann::json MarkerScene(const std::string& name, nlohmann::json extra = nlohmann::json::array()) {
  nlohmann::json objects = nlohmann::json::array({{{"name", name + "Marker"}}});
  for (auto& object : extra) objects.push_back(object);
  return {{"name", name}, {"objects", objects}};
}

class LoadingScreenTest : public startup_test::StartupTest {
 protected:
  // Writes the app's scenes: the build list `build`, and a file for each of `files`.
  void WriteApp(const std::vector<std::string>& build, const std::vector<std::string>& files) {
    // The build list and the files are given separately so that a scene can be listed without a
    // file, as Level3 is in one test.
    content.WriteBuildList(build);
    for (const std::string& name : files) {
      if (name == "Loading") {
        content.WriteScene(LoadingScene());
      } else if (name == "GameStart") {
        content.WriteScene(MarkerScene(
            "GameStart",
            nlohmann::json::parse(R"([{"name": "App", "components": [{"type": "GameManager"}]}])")));
      } else {
        content.WriteScene(MarkerScene(name));
      }
    }
    // Added after the files are written, so the build list and the scenes already exist under the
    // root it is given.
    scenes = &world->AddModule(std::make_unique<engine::SceneManager>(*world, content.root()));
  }

  // Boots from the loading scene and runs until the loading screen is gone; records the bar's fill
  // at the end of every frame.
  void Boot() {
    scenes->LoadSceneNow("Loading");
    auto* bar = world->FindObject("LoadingCanvas/Bar");
    ASSERT_NE(bar, nullptr);
    image = bar->GetComponent<engine::Image>();
    loadingObject = world->FindObject("LoadingCanvas");
    // The limit of 600 frames turns a loading screen that never goes away into a failure instead
    // of an endless loop.
    for (int i = 0; i < 600 && loadingObject; ++i) {
      world->Step(level_test::kFrame);
      // Keyed like the trace: the frame number a record emitted during this step carries.
      if (image) fillAtFrame[world->time().frameCount - 1] = image->fillAmount();
    }
    // A failed ASSERT returns from Boot only; the calling test carries on with its own checks.
    ASSERT_FALSE(loadingObject) << "the loading screen never removed itself";
  }

  std::vector<std::string> SceneOps() const {
    std::vector<std::string> out;
    for (const auto& r : trace.Of("scene")) {
      out.push_back(r.fields.at("op").get<std::string>() + " " + r.fields.at("name").get<std::string>());
    }
    return out;
  }
  std::int64_t FrameOf(const std::string& op, const std::string& name) const {
    for (const auto& r : trace.Of("scene")) {
      if (r.fields.at("op") == op && r.fields.at("name") == name) return r.frame;
    }
    // ASSERT needs a void function, so a missing record is reported as a failure here and -1
    // returned, which is no real frame.
    ADD_FAILURE() << "no scene record '" << op << " " << name << "'";
    return -1;
  }

  ScratchContent content;
  engine::SceneManager* scenes = nullptr;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::GameObject> loadingObject;
  // Ordered by frame, which the check that the bar never goes back relies on.
  std::map<std::int64_t, float> fillAtFrame;
};

TEST_F(LoadingScreenTest, OpensTheSavedLevelOrFallsBackToTheFirstLevel) {
  struct Case {
    const char* label;
    std::optional<std::string> saved;  // LevelToLoad, or none for a fresh store
    const char* opened;
  };
  const Case cases[] = {
      {"fresh install", std::nullopt, "Level1"},
      {"saved level of the app", "Level2", "Level2"},
      {"a level that no longer exists", "Level99", "Level1"},
      {"a listed level whose scene file is missing", "Level3", "Level1"},
      {"a damaged store", "", "Level1"},
      // Opening the app's first scene again would loop through the loading screen; the start scene
      // would leave the player on a screen with nothing to play.
      {"the loading scene", "Loading", "Level1"},
      {"the start scene", "GameStart", "Level1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    trace.records.clear();
    // SetUp renews the world but does not clear this map, so fills recorded in the previous case
    // would mix with those of the new world.
    fillAtFrame.clear();
    WriteApp({"Loading", "GameStart", "Level1", "Level2", "Level3"},
             {"Loading", "GameStart", "Level1", "Level2"});
    SaveManager::SetHighestLevel(7);
    if (c.saved) SaveManager::SetLevelToLoad(*c.saved);

    Boot();
    // The whole sequence is compared, so a saved level that cannot be opened must be rejected
    // before a load of it begins: Level99 gives no load record, just load Level1 after the start
    // scene.
    EXPECT_EQ(SceneOps(), (std::vector<std::string>{"load Loading", "loaded Loading", "load GameStart",
                                                    "loaded GameStart", std::string("load ") + c.opened,
                                                    std::string("loaded ") + c.opened}));
    EXPECT_EQ(scenes->activeSceneName(), c.opened);
    // The fall-back leaves the level number alone.
    EXPECT_EQ(SaveManager::HighestLevel(), 7);
  }
}

TEST_F(LoadingScreenTest, FillsTowardsHalfForTheStartSceneThenTowardsOneForTheLevel) {
  WriteApp({"Loading", "GameStart", "Level1"}, {"Loading", "GameStart", "Level1"});
  Boot();

  const std::int64_t startLoaded = FrameOf("loaded", "GameStart");
  const std::int64_t levelBegun = FrameOf("load", "Level1");
  const std::int64_t levelLoaded = FrameOf("loaded", "Level1");
  ASSERT_LT(startLoaded, levelBegun);
  ASSERT_LT(levelBegun, levelLoaded);

  float previous = 0;
  for (const auto& [frame, fill] : fillAtFrame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_GE(fill, previous) << "the bar never goes back";
    previous = fill;
    if (frame < levelBegun) {
      EXPECT_LT(fill, 0.5f) << "the start scene fills the first half";
    } else {
      EXPECT_GE(fill, 0.5f) << "the level fills the second half";
      EXPECT_LT(fill, 1.0f) << "the screen goes without a last update of the bar";
    }
  }
  EXPECT_GT(fillAtFrame.at(startLoaded), 0.0f);
  // The halves meet on the frame the level load begins: below 0.5 before it, 0.5 on it, above 0.5
  // but under 1 once the level has loaded.
  EXPECT_FLOAT_EQ(fillAtFrame.at(levelBegun), 0.5f);
  EXPECT_GT(fillAtFrame.at(levelLoaded), 0.5f);
}

TEST_F(LoadingScreenTest, KeepsItselfAndTheAppWideObjectsAcrossTheLoads) {
  WriteApp({"Loading", "GameStart", "Level1"}, {"Loading", "GameStart", "Level1"});
  scenes->LoadSceneNow("Loading");
  engine::Ref<engine::GameObject> loading = world->FindObject("LoadingCanvas");
  // Boot would run through to the level, so the steps are driven by hand to stop while the start
  // scene is active.
  ASSERT_TRUE(StepUntil([&] { return scenes->activeSceneName() == "GameStart"; }));
  EXPECT_TRUE(loading) << "the loading screen outlives its own scene";
  engine::Ref<engine::GameObject> startMarker = world->FindObject("GameStartMarker");
  EXPECT_TRUE(startMarker);
  ASSERT_TRUE(Torvex::GameManager::instance);

  ASSERT_TRUE(StepUntil([&] { return !loading; }));
  EXPECT_EQ(scenes->activeSceneName(), "Level1");
  EXPECT_FALSE(startMarker) << "the start scene's own objects go with it";
  EXPECT_TRUE(Torvex::GameManager::instance) << "the app-wide object stays";
  EXPECT_NE(world->FindObject("Level1Marker"), nullptr);
}

TEST_F(LoadingScreenTest, WithoutAStartSceneItStillOpensTheLevel) {
  WriteApp({"Loading", "Level1"}, {"Loading", "Level1"});
  Boot();
  EXPECT_EQ(scenes->activeSceneName(), "Level1");
  bool logged = false;
  for (const auto& r : trace.Of("log")) {
    // Only the scene name is searched for, so the wording around it in the message may change
    // freely.
    logged = logged || r.fields.at("text").get<std::string>().find("GameStart") != std::string::npos;
  }
  EXPECT_TRUE(logged) << "developers learn that the start scene is missing";
}

}  // namespace
