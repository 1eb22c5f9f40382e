// The level music: the clip chosen by the level present when it starts, the music and sound
// switches, the settings toggle, and one player for the whole run.
#include <string>

#include "engine/media/audio_source.h"
#include "game/flow/level_music.h"
#include "game/progress/save_manager.h"
#include "game/world/boss_battle_manager.h"
#include "game/world/horde_mode_controller.h"
#include "tests/game/flow_startup/startup_test_support.h"

namespace {

using startup_test::MakeClip;
using Torvex::LevelMusic;
using Torvex::SaveManager;

// Checks which clip the level music puts on its audio source, when it plays, and that a second
// player leaves the first alone. AddMusic wires a source and three silent clips, AddLevel adds the
// controller that marks a horde or boss level, and the choice is read after frames have run or
// ToggleMusic was called. The music and sound switches live in SaveManager, so a test sets them
// before the step that should react to them.
enum class LevelKind { Normal, Horde, Boss };

class LevelMusicTest : public startup_test::StartupTest {
 protected:
  // A music player on its own object, with its sound source and the three clips.
  LevelMusic& AddMusic(const std::string& name = "Music") {
    auto& object = world->CreateObject(name);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.loop = true;
    auto& music = object.AddComponent<LevelMusic>();
    // These fields are filled after the component is added, so the clip can be chosen from them
    // only later; tests run Frames before looking at it.
    music.audioSource = &source;
    music.normalMusic = normal;
    music.hordeMusic = horde;
    music.bossMusic = boss;
    return music;
  }
  void AddLevel(LevelKind kind) {
    auto& level = world->CreateObject("Level");
    if (kind == LevelKind::Horde) level.AddComponent<Torvex::HordeModeController>();
    if (kind == LevelKind::Boss) level.AddComponent<Torvex::BossBattleManager>();
  }
  // Clips that started playing, in order.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& r : trace.Of("sound")) out.push_back(r.fields.at("clip").get<std::string>());
    return out;
  }

  std::shared_ptr<const engine::AudioClip> normal = MakeClip("audio/music_normal.wav");
  std::shared_ptr<const engine::AudioClip> horde = MakeClip("audio/music_horde.wav");
  std::shared_ptr<const engine::AudioClip> boss = MakeClip("audio/music_boss.wav");
};

TEST_F(LevelMusicTest, PicksTheClipByTheLevelAndPlaysOnlyWithMusicAndSoundOn) {
  struct Case {
    LevelKind kind;
    int musicOn, soundOn;
    const char* chosen;  // the clip set on the source, "" for none
    bool plays;
  };
  const Case cases[] = {
      {LevelKind::Normal, 1, 1, "audio/music_normal.wav", true},
      {LevelKind::Horde, 1, 1, "audio/music_horde.wav", true},
      {LevelKind::Boss, 1, 1, "audio/music_boss.wav", true},
      {LevelKind::Normal, 1, 0, "audio/music_normal.wav", false},  // chosen but silent
      {LevelKind::Boss, 0, 1, "", false},                          // music off: nothing at all
      {LevelKind::Normal, 0, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + ", music " + std::to_string(c.musicOn) +
                 ", sound " + std::to_string(c.soundOn));
    // The first player persists and a second one removes itself, so each case needs a new world
    // and store. The extra pair balances the SetUp and TearDown that GoogleTest calls around the
    // test.
    TearDown();
    SetUp();
    trace.records.clear();
    SaveManager::SetMusicOn(c.musicOn);
    SaveManager::SetSoundOn(c.soundOn);
    AddLevel(c.kind);
    LevelMusic& music = AddMusic();
    Frames(2);
    const auto& clip = music.audioSource->clip;
    // With music off the source has no clip at all; the null pointer is mapped to an empty name to
    // match the table.
    EXPECT_EQ(clip ? clip->name() : std::string(), c.chosen);
    EXPECT_EQ(music.audioSource->isPlaying(), c.plays);
    EXPECT_EQ(Played().size(), c.plays ? 1u : 0u);
  }
}

TEST_F(LevelMusicTest, HordeMusicWinsOverBossMusic) {
  auto& level = world->CreateObject("Level");
  // The boss manager is added first, so horde music cannot win merely because its controller was
  // created earlier.
  level.AddComponent<Torvex::BossBattleManager>();
  level.AddComponent<Torvex::HordeModeController>();
  LevelMusic& music = AddMusic();
  Frames(1);
  EXPECT_EQ(music.audioSource->clip, horde);
}

TEST_F(LevelMusicTest, ASecondPlayerRemovesItselfAndTheMusicGoesOnUntouched) {
  LevelMusic& first = AddMusic("Music");
  // The test clips last 2 seconds and the source loops, so the frames run here and below must stay
  // under that length for the two playback times to be comparable.
  Frames(30);
  ASSERT_TRUE(first.audioSource->isPlaying());
  const float before = first.audioSource->playbackTime();
  EXPECT_EQ(first.gameObject().sceneId(), engine::kPersistentScene);

  // A later scene brings its own player, in a boss level.
  AddLevel(LevelKind::Boss);
  engine::Ref<engine::GameObject> second = &AddMusic("Music (later scene)").gameObject();
  EXPECT_EQ(LevelMusic::instance.Get(), &first);
  Frames(2);
  EXPECT_FALSE(second) << "the second player removed itself";
  EXPECT_EQ(LevelMusic::instance.Get(), &first);
  EXPECT_EQ(first.audioSource->clip, normal) << "no change of clip";
  EXPECT_GT(first.audioSource->playbackTime(), before) << "no restart";
  // One start in the whole trace shows both that the second player stayed silent and that the
  // first did not start again.
  EXPECT_EQ(Played(), (std::vector<std::string>{"audio/music_normal.wav"}));
}

TEST_F(LevelMusicTest, ToggleMusicFollowsTheSwitches) {
  LevelMusic& music = AddMusic();
  Frames(2);
  ASSERT_TRUE(music.audioSource->isPlaying());

  SaveManager::SetMusicOn(0);
  // No frame runs between the call and the check, so the stop has to happen inside ToggleMusic
  // itself.
  music.ToggleMusic();
  EXPECT_FALSE(music.audioSource->isPlaying()) << "music off stops at once";

  SaveManager::SetMusicOn(1);
  SaveManager::SetSoundOn(0);
  music.ToggleMusic();
  EXPECT_FALSE(music.audioSource->isPlaying()) << "music on, sound off: still silent";

  SaveManager::SetSoundOn(1);
  engine::InvokeOperation(music, "ToggleMusic", nullptr);  // as the settings screen calls it
  EXPECT_TRUE(music.audioSource->isPlaying());
  EXPECT_EQ(music.audioSource->clip, normal);
}

TEST_F(LevelMusicTest, MusicSwitchedOnLaterPicksItsClipThen) {
  SaveManager::SetMusicOn(0);
  AddLevel(LevelKind::Horde);
  LevelMusic& music = AddMusic();
  Frames(2);
  ASSERT_FALSE(music.audioSource->clip);

  SaveManager::SetMusicOn(1);
  // No clip was chosen at the start, so the toggle has to look at the level now, find the horde
  // controller and set the clip before it plays.
  music.ToggleMusic();
  EXPECT_EQ(music.audioSource->clip, horde);
  EXPECT_TRUE(music.audioSource->isPlaying());
}

}  // namespace
