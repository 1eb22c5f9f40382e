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

// Music loops long enough not to tire (half a minute to a minute), short sounds, and every clip below
// full scale, so nothing clips before the mixer adds them up.
TEST_F(ShippedStartupTest, MusicLoopsAndSoundsAreMonoClipsThatNeverClip) {
  struct Clip {
    const char* path;
    float minSeconds, maxSeconds;
  };
  const Clip clips[] = {
      {"audio/music_normal.wav", 30, 60},
      {"audio/music_horde.wav", 30, 60},
      {"audio/music_boss.wav", 30, 60},
      {"audio/explosion_slowmo.wav", 0.1f, 1},
      {"audio/explosion_replay.wav", 0.1f, 1},
      {"audio/boss_grunt_slowmo.wav", 0.1f, 1},
      {"audio/boss_grunt_replay.wav", 0.1f, 1},
      {"audio/vital_hit_slowmo.wav", 0.1f, 1},
      {"audio/vital_hit_replay.wav", 0.1f, 1},
      {"audio/enemy_shot.wav", 0.1f, 1},
      {"audio/coin.wav", 0.1f, 1},
      {"audio/win.wav", 0.3f, 1.5f},
      {"audio/lose.wav", 0.3f, 1.5f},
      {"audio/button_click.wav", 0.02f, 0.5f},
  };
  for (const Clip& c : clips) {
    SCOPED_TRACE(c.path);
    auto clip = engine::LoadResource<engine::AudioClip>(c.path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    float peak = 0;
    for (float sample : clip->data()) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.2f) << "too quiet to hear";
    EXPECT_LT(peak, 0.95f) << "at full scale";
  }
}

}  // namespace
