// The start-up as the game ships it: the first scene (the loading screen), the start scene with the
// app-wide objects, and the music and sound clips they and the kill-cam play.
#include <filesystem>
#include <string>

#include "engine/media/audio_source.h"
#include "engine/media/media_resources.h"
#include "engine/scene/resource_cache.h"
#include "engine/ui/image.h"
#include "game/devtools/devtools_types.h"
#include "game/devtools/level_select_debugger_controller.h"
#include "game/devtools/mediator_debug_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_music.h"
#include "tests/game/flow_startup/startup_test_support.h"

namespace {

using Torvex::GameManager;
using Torvex::LevelMusic;

class ShippedStartupTest : public startup_test::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    engine::RegisterMediaResourceLoaders();
    Torvex::RegisterDevtoolsTypes();  // the start scene holds the hidden developer panels
    scenes = &world->AddModule(
        std::make_unique<engine::SceneManager>(*world, std::filesystem::path(TORVEX_SOURCE_DIR) / "content"));
  }
  engine::SceneManager* scenes = nullptr;
};

TEST_F(ShippedStartupTest, TheAppStartsAtTheLoadingScreenAndKeepsItsAppWideObjects) {
  ASSERT_EQ(scenes->SceneNameAt(0), "Loading");
  ASSERT_EQ(scenes->SceneNameAt(1), "GameStart");
  // The level itself stands in as an empty scene: only the way to it is under test here.
  scenes->AddScene({{"name", "Level1"}, {"objects", {{{"name", "Level1Marker"}}}}}, "scenes/Level1.json");
  GameManager::firstOpen = false;

  scenes->LoadSceneNow("Loading");
  engine::Ref<engine::Image> bar = world->FindObject("LoadingCanvas/Bar/Fill")->GetComponent<engine::Image>();
  ASSERT_TRUE(bar);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  float last = 0;
  ASSERT_TRUE(StepUntil([&] {
    if (bar) {
      EXPECT_GE(bar->fillAmount(), last);
      last = bar->fillAmount();
    }
    return !bar && scenes->activeSceneName() == "Level1";
  }));
  EXPECT_GT(last, 0.5f);
  EXPECT_LT(last, 1.0f);

  ASSERT_TRUE(GameManager::instance);
  EXPECT_TRUE(GameManager::firstOpen);
  ASSERT_TRUE(LevelMusic::instance);
  const auto& source = LevelMusic::instance->audioSource;
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
  EXPECT_EQ(source->clip->name(), "audio/music_normal.wav");
  EXPECT_TRUE(Torvex::LevelSelectDebuggerController::instance) << "the developer panels came along";
  EXPECT_TRUE(Torvex::MediatorDebugController::instance);
}

TEST_F(ShippedStartupTest, MusicAndSoundPairsAreShortMonoClips) {
  struct Clip {
    const char* path;
    float maxSeconds;
  };
  const Clip clips[] = {
      {"audio/music_normal.wav", 4},      {"audio/music_horde.wav", 4},
      {"audio/music_boss.wav", 4},        {"audio/explosion_slowmo.wav", 1},
      {"audio/explosion_replay.wav", 1},  {"audio/boss_grunt_slowmo.wav", 1},
      {"audio/boss_grunt_replay.wav", 1}, {"audio/vital_hit_slowmo.wav", 1},
      {"audio/vital_hit_replay.wav", 1},
  };
  for (const Clip& c : clips) {
    SCOPED_TRACE(c.path);
    auto clip = engine::LoadResource<engine::AudioClip>(c.path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->length(), 0.1f);
    EXPECT_LE(clip->length(), c.maxSeconds);
  }
}

}  // namespace
