/*
 * Checks when an AudioSource starts, ends and is silenced, and what others can see of it. Play and
 * PlayOneShot each leave a "sound" entry in the trace and a voice in the world's AudioMixerState;
 * Frames moves the voices on by 0.1 s of real time a frame. The tests therefore compare three
 * views of the same sound: the source's own state, the trace and the collected voices.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/media/audio_mixer_state.h"
#include "engine/media/audio_source.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

using namespace media_test;

// Makes silent mono audio at 1000 samples per second, so 0.5 s becomes 500 samples; only the
// length matters here.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
  return std::make_shared<AudioClip>(name, 1000, 1,
                                     std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f));
}

// The recorder is declared before the world, so it is there before any component exists and is
// destroyed after the world. The references below it depend on the same order.
class AudioSourceTest : public ::testing::Test {
 protected:
  TraceRecorder trace;
  World world;
  GameObject& object = world.CreateObject("Gun");
  AudioSource& source = object.AddComponent<AudioSource>();
  std::shared_ptr<const AudioClip> fire = Clip("audio/fire.wav", 0.5f);
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthInRealTimeAndTracesOncePerPlay) {
  source.clip = fire;
  Frames(world, 1);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(trace.Of("sound"),
            (std::vector<nlohmann::json>{{{"clip", "audio/fire.wav"}, {"object", "Gun"}}}));

  world.SetTimeScale(0.12f);  // slow motion does not stretch sounds
  // 4 frames are 0.4 s of real time, though only 0.048 s of scaled time. The fifth reaches the
  // clip's 0.5 s and ends it, which also puts the playback time back to 0.
  Frames(world, 4);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.playbackTime(), 0.4f, 1e-5);
  Frames(world, 1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.playbackTime(), 0.0f);
  EXPECT_EQ(trace.Of("sound").size(), 1u);

  source.Play();
  source.Play();  // each Play restarts and is heard again
  // One entry from the first Play and two from the pair above; the second of the pair counts
  // although the sound was already playing.
  EXPECT_EQ(trace.Of("sound").size(), 3u);
  Frames(world, 2);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopsUntilStopped) {
  source.clip = fire;
  source.loop = true;
  source.Play();
  Frames(world, 12);
  EXPECT_TRUE(source.isPlaying());
  // 1.2 s less two full rounds of 0.5 s leaves 0.2 s. Starting a new round is not traced, so one
  // entry remains at the end.
  EXPECT_NEAR(source.playbackTime(), 0.2f, 1e-4);  // 1.2 s into a 0.5 s loop
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(trace.Of("sound").size(), 1u);
}

TEST_F(AudioSourceTest, PitchShortensTheClip) {
  source.clip = fire;
  source.pitch = 2;
  source.Play();
  // At pitch 2 the 0.5 s clip lasts 0.25 s: still playing after 0.2 s, over by 0.3 s.
  Frames(world, 2);
  EXPECT_TRUE(source.isPlaying());
  Frames(world, 1);
  EXPECT_FALSE(source.isPlaying());
}

// Covers a missing clip, a disabled component and an inactive object in turn. A refused Play must
// leave no trace entry either.
TEST_F(AudioSourceTest, DoesNothingWithoutAClipOrWhenSwitchedOff) {
  source.Play();
  EXPECT_FALSE(source.isPlaying());

  source.clip = fire;
  source.SetEnabled(false);
  source.Play();
  EXPECT_FALSE(source.isPlaying());

  source.SetEnabled(true);
  object.SetActive(false);
  source.Play();
  source.PlayOneShot(fire);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(trace.Of("sound").empty());
}

TEST_F(AudioSourceTest, SwitchingOffStopsIt) {
  source.clip = fire;
  source.loop = true;
  source.Play();
  // Switching the object back on does not resume the loop: the sound was ended, not paused.
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourcePlayOnAwake, PlaysEachTimeItIsSwitchedOn) {
  TraceRecorder trace;
  World world;
  GameObject& object = world.CreateObject("Music");
  // Inactive before the component is added, so the clip and the flag are in place when the object
  // is first switched on.
  object.SetActive(false);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = Clip("audio/music.wav", 10);
  source.playOnAwake = true;
  EXPECT_FALSE(source.isPlaying());

  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  object.SetActive(false);
  object.SetActive(true);
  // One entry for each of the two times the object was switched on.
  EXPECT_EQ(trace.Of("sound").size(), 2u);

  // Without the flag nothing starts by itself.
  GameObject& quiet = world.CreateObject("Quiet");
  AudioSource& other = quiet.AddComponent<AudioSource>();
  other.clip = Clip("audio/x.wav", 1);
  quiet.SetActive(false);
  quiet.SetActive(true);
  EXPECT_FALSE(other.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndShowInTheMixerState) {
  auto grunt = Clip("audio/grunt.wav", 0.2f);
  source.clip = fire;
  source.volume = 0.5f;
  source.Play();
  source.PlayOneShot(grunt, 0.5f);
  source.PlayOneShot(grunt);
  EXPECT_EQ(trace.Of("sound").size(), 3u);
  EXPECT_EQ(trace.Of("sound")[1]["clip"], "audio/grunt.wav");

  std::vector<AudioVoice> voices;
  AudioMixerState& mixer = AudioMixerState::For(world);
  Frames(world, 1);
  // Voices come in the order they were started: the clip first, then the two one-shots.
  mixer.CollectVoices(voices);
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_EQ(voices[0].clip, fire);
  EXPECT_FALSE(voices[0].oneShot);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
  EXPECT_NEAR(voices[0].position, 0.1, 1e-6);
  EXPECT_EQ(voices[1].clip, grunt);
  // The source's volume 0.5 times the one-shot's own 0.5.
  EXPECT_FLOAT_EQ(voices[1].volume, 0.25f);
  EXPECT_EQ(voices[2].source, &source);
  EXPECT_NE(voices[1].id, voices[2].id);

  // The one-shots end after 0.2 s; the clip plays on; then Stop silences everything.
  Frames(world, 2);
  // Collecting replaces what the vector held, 3 voices before and 1 now. At 0.3 s the 0.2 s
  // one-shots are over and the 0.5 s clip is not.
  mixer.CollectVoices(voices);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, fire);
  source.PlayOneShot(grunt);
  // Muting keeps the voice in the list at volume 0, so the sound goes on unheard. Stop ends the
  // one-shots along with the clip.
  source.mute = true;
  mixer.CollectVoices(voices);
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[1].volume, 0.0f);
  source.Stop();
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsTheVoiceAndRemovalEndsIt) {
  source.clip = fire;
  source.loop = true;
  source.Play();
  Frames(world, 3);
  // Playing again 0.3 s in reuses the source's place in the mixer: one voice, back at position 0,
  // not two overlapping.
  source.Play();
  std::vector<AudioVoice> voices;
  AudioMixerState::For(world).CollectVoices(voices);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0].loop);
  EXPECT_NEAR(voices[0].position, 0.0, 1e-9);

  // The object goes during the next frame, after which `source` refers to a destroyed component;
  // only the mixer is asked from there on.
  world.Destroy(object);
  Frames(world, 1);
  AudioMixerState::For(world).CollectVoices(voices);
  EXPECT_TRUE(voices.empty());
}

}  // namespace
}  // namespace engine
