// The scene manager: the build list, loads at the end of the frame, background loads with progress,
// kept objects, inline scenes and the trace.
#include <gtest/gtest.h>

#include "tests/engine/scene/scene_test_support.h"

namespace {

using engine::ContentError;
using engine::GameObject;
using nlohmann::json;
using scene_test::Calls;
using scene_test::FindAny;

// Drives the scene manager through its ways of loading: at once, at the end of a frame, in the
// background and from JSON held in memory. SceneOf gives each named object one Probe, and the
// fixture writes a build list of Loading, GameStart, Level1 and Level2, at indices 0 to 3. Loads
// that are not immediate move forward as Step runs frames, so the tests step the world and then
// look at which objects exist, what the Probes logged and what the trace recorded.
json SceneOf(const std::string& name, const std::vector<std::string>& objects) {
  // Starting from an array keeps objects a valid empty list when no names are given, as for
  // Fixture; a default json value would be null.
  json list = json::array();
  // From the inside out, the braces are a key and value pair, the component object holding it, and
  // the array holding that component: [{"type": "Probe"}].
  for (const std::string& object : objects)
    list.push_back({{"name", object}, {"components", {{{"type", "Probe"}}}}});
  return {{"name", name}, {"objects", list}};
}

class Scenes : public scene_test::SceneFixture {
 protected:
  Scenes() {
    WriteScene("Loading", SceneOf("Loading", {"Bar"}));
    WriteScene("GameStart", json::parse(R"({"name": "GameStart", "objects": [
        {"name": "GameManager", "components": [{"type": "Keeper"}, {"type": "Probe"}]},
        {"name": "Menu", "components": [{"type": "Probe"}]}]})"));
    WriteScene("Level1", SceneOf("Level1", {"Enemy1", "Enemy2"}));
    buildList_.push_back("Level2");  // listed, but its file is missing
    // WriteScene saved the list before Level2 was added, so it is written again. The manager
    // already exists by now, so it must read the list later than its own construction.
    content_.WriteJson("build.json", json{{"scenes", buildList_}});
  }
};

TEST_F(Scenes, TheBuildListGivesCountsIndicesAndWhatCanLoad) {
  EXPECT_EQ(scenes_->sceneCountInBuildSettings(), 4);
  EXPECT_EQ(scenes_->BuildIndexOf("Level1"), 2);
  EXPECT_EQ(scenes_->SceneNameAt(0), "Loading");
  // An index past the end gives an empty name, not an error.
  EXPECT_EQ(scenes_->SceneNameAt(4), "");
  struct Case {
    const char* name;
    bool canLoad;
  };
  // Being listed is not enough, as Level2 has no file. Having a file is not enough either:
  // ../build would lead from scenes to build.json, which exists, and is still refused.
  for (const Case& c : {Case{"GameStart", true}, Case{"Level1", true}, Case{"Level2", false},
                        Case{"Level9", false}, Case{"../build", false}, Case{"", false}}) {
    EXPECT_EQ(scenes_->CanLoad(c.name), c.canLoad) << c.name;
  }
  scenes_->AddScene(SceneOf("Fixture", {}), "scenario.json");
  EXPECT_EQ(scenes_->sceneCountInBuildSettings(), 5);
  // A new name goes after the four listed scenes. Adding it does not load it, so there is still no
  // active scene below.
  EXPECT_EQ(scenes_->BuildIndexOf("Fixture"), 4);
  EXPECT_TRUE(scenes_->CanLoad("Fixture"));
  EXPECT_EQ(scenes_->activeSceneName(), "");
  EXPECT_EQ(scenes_->activeSceneBuildIndex(), -1);
}

TEST_F(Scenes, LoadSceneReplacesTheSceneAtTheEndOfTheFrameAndStartsItNextFrame) {
  scenes_->LoadSceneNow("Loading");
  Step();
  Calls().clear();
  // Installed after Loading is in place, so the records below belong to Level1 alone.
  scene_test::RecordingSink sink;

  scenes_->LoadScene("Level1");
  EXPECT_NE(FindAny(world_, "Bar"), nullptr);  // nothing happens before the frame ends
  Step();
  EXPECT_EQ(FindAny(world_, "Bar"), nullptr);
  EXPECT_NE(FindAny(world_, "Enemy1"), nullptr);
  EXPECT_EQ(scenes_->activeSceneName(), "Level1");
  EXPECT_EQ(scenes_->activeSceneBuildIndex(), 2);
  // The old scene goes before the new one wakes; Start waits for the next frame.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Destroy Bar", "Awake Enemy1", "Enable Enemy1", "Awake Enemy2",
                                               "Enable Enemy2"}));
  Calls().clear();
  Step();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Start Enemy1", "Start Enemy2"}));

  const auto records = sink.Of("scene");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (json{{"name", "Level1"}, {"op", "load"}}));
  EXPECT_EQ(records[1], (json{{"name", "Level1"}, {"op", "loaded"}}));
}

TEST_F(Scenes, LoadingByIndexAndReloadingTheSameSceneBuildsItAfresh) {
  scenes_->LoadScene(2);
  Step();
  GameObject* first = FindAny(world_, "Enemy1");
  ASSERT_NE(first, nullptr);
  // A Ref turns false once its object is destroyed. Comparing raw pointers would prove little,
  // since the new Enemy1 could land at the old address.
  engine::Ref<GameObject> firstRef(first);
  scenes_->LoadScene("Level1");
  Step();
  EXPECT_FALSE(firstRef);
  EXPECT_NE(FindAny(world_, "Enemy1"), nullptr);
  EXPECT_EQ(world_.ObjectCount(), 2u);
}

TEST_F(Scenes, ObjectsKeptAcrossLoadsSurviveAndTheRestGoes) {
  scenes_->LoadSceneNow("GameStart");
  GameObject* manager = FindAny(world_, "GameManager");
  ASSERT_NE(manager, nullptr);
  engine::Ref<GameObject> managerRef(manager);
  // Made by code and not by the scene file, yet it goes with the scene because nothing keeps it.
  GameObject& spawned = world_.CreateObject("SpawnedAtRunTime");
  engine::Ref<GameObject> spawnedRef(spawned);

  scenes_->LoadScene("Level1");
  Step();
  EXPECT_TRUE(managerRef);
  EXPECT_FALSE(spawnedRef);
  EXPECT_EQ(FindAny(world_, "Menu"), nullptr);
  EXPECT_NE(FindAny(world_, "Enemy2"), nullptr);
}

TEST_F(Scenes, ABackgroundLoadClimbsToNineTenthsWaitsForActivationThenReplacesTheScene) {
  scenes_->LoadSceneNow("GameStart");
  Step();
  scenes_->asyncObjectsPerFrame = 1;  // Level1's two objects take two frames to prepare
  scene_test::RecordingSink sink;

  auto op = scenes_->LoadSceneAsync("Level1");
  // Set before any frame runs. Left alone, a load activates by itself, as the next test relies on.
  op->allowSceneActivation = false;
  ASSERT_EQ(sink.Of("scene").size(), 1u);
  EXPECT_EQ(sink.Of("scene")[0], (json{{"name", "Level1"}, {"op", "load"}}));
  std::vector<float> seen{op->progress()};
  // Ten frames are more than the load needs, so the last samples show it waiting at 0.9.
  for (int frame = 0; frame < 10; ++frame) {
    Step();
    seen.push_back(op->progress());
  }
  EXPECT_EQ(seen.front(), 0.0f);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // At least two samples must lie strictly between 0 and 0.9, so a jump straight to the waiting
  // point would fail.
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 0.9f; }), 1);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(FindAny(world_, "Menu"), nullptr);  // the old scene runs on meanwhile
  EXPECT_EQ(FindAny(world_, "Enemy1"), nullptr);
  // The loaded record is written on activation, so there is still just the one from the request.
  EXPECT_EQ(sink.Of("scene").size(), 1u);

  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(FindAny(world_, "Menu"), nullptr);
  EXPECT_NE(FindAny(world_, "Enemy1"), nullptr);
  EXPECT_NE(FindAny(world_, "GameManager"), nullptr);
  EXPECT_EQ(scenes_->activeSceneName(), "Level1");
  EXPECT_EQ(sink.Of("scene").back(), (json{{"name", "Level1"}, {"op", "loaded"}}));
}

TEST_F(Scenes, BackgroundLoadsRunOneAfterAnother) {
  auto first = scenes_->LoadSceneAsync("GameStart");
  auto second = scenes_->LoadSceneAsync("Level1");
  // Both loops share this counter, which keeps a stuck load from hanging the test.
  int frames = 0;
  while (!first->isDone() && frames < 20) {
    Step();
    ++frames;
    // Checked after each Step, so the second load has not moved even in the frame that finishes
    // the first.
    EXPECT_EQ(second->progress(), 0.0f);
  }
  EXPECT_TRUE(first->isDone());
  EXPECT_EQ(scenes_->activeSceneName(), "GameStart");
  while (!second->isDone() && frames < 40) {
    Step();
    ++frames;
  }
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(scenes_->activeSceneName(), "Level1");
  EXPECT_NE(FindAny(world_, "GameManager"), nullptr);
}

TEST_F(Scenes, AFailedBackgroundLoadReportsItselfAndKeepsTheScene) {
  scenes_->LoadSceneNow("Loading");
  auto op = scenes_->LoadSceneAsync("Level2");  // listed, file missing
  bool thrown = false;
  // The error comes out of Step, not out of LoadSceneAsync. The exact frame is left open, within
  // five.
  for (int frame = 0; frame < 5 && !thrown; ++frame) {
    try {
      Step();
    } catch (const ContentError& e) {
      thrown = true;
      EXPECT_EQ(e.file(), "scenes/Level2.json");
    }
  }
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(op->failed());
  // A failed load does not count as done, so code that waits for isDone must also look at failed.
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(op->error().find("file not found"), std::string::npos);
  EXPECT_NE(FindAny(world_, "Bar"), nullptr);
  // The error is thrown once; later frames run normally with the old scene.
  EXPECT_NO_THROW(Step(3));
}

TEST_F(Scenes, InlineScenesLoadAsIfLastInTheBuildListWithTheSharedTemplates) {
  // The inline scene below names this template simply as coin, although the scene itself has no
  // file in the content folder.
  content_.Write("templates/coin.json", R"({"name": "Coin", "components": [{"type": "Probe", "count": 5}]})");
  scenes_->LoadSceneFromJson(json::parse(R"({"name": "Fixture", "objects": [{"template": "coin"}]})"),
                             "scenario.json: start");
  Step();
  EXPECT_EQ(scenes_->activeSceneName(), "Fixture");
  // The four listed scenes hold 0 to 3, so the inline one gets 4.
  EXPECT_EQ(scenes_->activeSceneBuildIndex(), 4);
  ASSERT_NE(scene_test::ProbeAt(world_, "Coin"), nullptr);
  EXPECT_EQ(scene_test::ProbeAt(world_, "Coin")->count, 5);

  try {
    scenes_->LoadSceneFromJson(json::parse(R"({"name": "Bad", "objects": [{"name": "X", "layer": "Nope"}]})"),
                               "scenario.json: start");
    Step();
    ADD_FAILURE() << "the broken inline scene loaded";
  } catch (const ContentError& e) {
    // With no scene file to name, the label passed with the JSON is reported as the file.
    EXPECT_EQ(e.file(), "scenario.json: start");
    EXPECT_EQ(e.object(), "X");
  }
  // A scene without a name is refused when it is added, before any load is asked for.
  EXPECT_THROW(scenes_->AddScene(json::parse(R"({"objects": []})"), "scenario.json: start"), ContentError);
}

TEST_F(Scenes, ObjectsMadeInTheLastFrameGoWithTheScene) {
  scenes_->LoadSceneNow("Loading");
  Step();
  // Made during the frame, so still waiting for their Start when the scene goes at its end.
  GameObject& fresh = world_.CreateObject("Fresh");
  fresh.AddComponent<scene_test::Probe>();
  engine::Ref<GameObject> freshRef(fresh);
  scenes_->LoadScene("Level1");
  Step();
  EXPECT_FALSE(freshRef);
  Calls().clear();
  Step();
  // The Start still owed to Fresh must be dropped along with it, or Start Fresh would show up
  // here.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Start Enemy1", "Start Enemy2"}));
}

TEST_F(Scenes, AnInlineSceneNamedLikeAListedSceneStandsInForIt) {
  scenes_->AddScene(json::parse(R"({"name": "Level1", "objects": [{"name": "FixtureOnly"}]})"),
                    "scenario.json");
  // The name is already listed, so the count stays at 4 and Level1 keeps index 2, unlike a new
  // name, which is appended.
  EXPECT_EQ(scenes_->sceneCountInBuildSettings(), 4);
  EXPECT_EQ(scenes_->BuildIndexOf("Level1"), 2);
  scenes_->LoadSceneNow("Level1");
  EXPECT_NE(FindAny(world_, "FixtureOnly"), nullptr);
  EXPECT_EQ(scenes_->activeSceneBuildIndex(), 2);
  scenes_->LoadScene(2);  // a reload by index (a retry) builds the fixture again
  Step();
  EXPECT_NE(FindAny(world_, "FixtureOnly"), nullptr);
  EXPECT_EQ(FindAny(world_, "Enemy1"), nullptr);
}

TEST_F(Scenes, GetFindsTheSceneManagerOfTheCurrentWorld) {
  EXPECT_EQ(&engine::SceneManager::Get(), scenes_);
  {
    // Creating a World makes it the current one, and this one has no scene manager to find.
    engine::World other;
    EXPECT_THROW(engine::SceneManager::Get(), std::logic_error);
  }
  // Once the inner world is destroyed, the fixture's world is current again.
  EXPECT_EQ(&engine::SceneManager::Get(), scenes_);
}

}  // namespace
