// Mixing what the world plays: volume, rate conversion, loops, ends and restarts.
#include "app/desktop/voice_mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace app::desktop {
namespace {

std::shared_ptr<const engine::AudioClip> Clip(int rate, int channels, std::vector<float> samples) {
  return std::make_shared<engine::AudioClip>("audio/test.wav", rate, channels, std::move(samples));
}

engine::AudioVoice Voice(std::uint64_t id, std::shared_ptr<const engine::AudioClip> clip, float volume = 1,
                         bool loop = false, double position = 0) {
  engine::AudioVoice v;
  v.id = id;
  v.clip = std::move(clip);
  v.volume = volume;
  v.loop = loop;
  v.position = position;
  return v;
}

std::vector<float> Mix(VoiceMixer& mixer, std::size_t frames) {
  std::vector<float> out(frames * 2, -7.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(VoiceMixerTest, MonoAtHalfTheRatePlaysOnBothSidesAtItsVolumeForItsLength) {
  VoiceMixer mixer(48000);
  // 100 frames at 24 kHz: 200 frames at 48 kHz.
  mixer.Submit({Voice(1, Clip(24000, 1, std::vector<float>(100, 0.5f)), 0.6f)});
  const std::vector<float> out = Mix(mixer, 300);
  EXPECT_FLOAT_EQ(out[0], 0.3f);
  EXPECT_FLOAT_EQ(out[1], 0.3f);
  EXPECT_FLOAT_EQ(out[2 * 150], 0.3f);
  EXPECT_FLOAT_EQ(out[2 * 250], 0.0f);  // over after its length, and stays over
  EXPECT_FLOAT_EQ(Mix(mixer, 10)[0], 0.0f);
}

TEST(VoiceMixerTest, StereoKeepsItsSidesAndLoudVoicesAddUpWithoutClipping) {
  VoiceMixer mixer(48000);
  std::vector<float> stereo;
  for (int i = 0; i < 50; ++i) stereo.insert(stereo.end(), {0.25f, -0.5f});
  mixer.Submit({Voice(1, Clip(48000, 2, stereo)), Voice(2, Clip(48000, 2, stereo)),
                Voice(3, Clip(48000, 1, std::vector<float>(50, 0.9f)))});
  const std::vector<float> out = Mix(mixer, 10);
  // 0.25 + 0.25 + 0.9 = 1.4 and −0.5 − 0.5 + 0.9 = −0.1: the whole mix is turned down to the ceiling,
  // so the sides keep their balance instead of the louder one being cut flat.
  EXPECT_FLOAT_EQ(out[0], VoiceMixer::kCeiling);
  EXPECT_FLOAT_EQ(out[1], -0.1f * VoiceMixer::kCeiling / 1.4f);

  // Quiet again: the gain comes back up over a few buffers, never past full.
  mixer.Submit({Voice(4, Clip(48000, 1, std::vector<float>(48000, 0.1f)))});
  float previous = 0;
  for (int buffer = 0; buffer < 80; ++buffer) {
    const float level = Mix(mixer, 10)[0];
    EXPECT_GE(level, previous - 1e-6f);
    EXPECT_LE(level, 0.1f + 1e-6f);
    previous = level;
  }
  EXPECT_NEAR(previous, 0.1f, 1e-3f);
}

TEST(VoiceMixerTest, MusicLoopsAndAVoiceThatIsGoneFallsSilent) {
  VoiceMixer mixer(48000);
  std::vector<float> ramp;
  for (int i = 0; i < 10; ++i) ramp.push_back(static_cast<float>(i) / 10.0f);
  auto clip = Clip(48000, 1, ramp);
  mixer.Submit({Voice(5, clip, 1, true)});
  const std::vector<float> out = Mix(mixer, 25);
  EXPECT_FLOAT_EQ(out[2 * 3], 0.3f);
  EXPECT_FLOAT_EQ(out[2 * 13], 0.3f);  // the second time round
  EXPECT_FLOAT_EQ(out[2 * 23], 0.3f);
  mixer.Submit({});
  EXPECT_FLOAT_EQ(Mix(mixer, 4)[0], 0.0f);
}

TEST(VoiceMixerTest, FollowsTheGameWhenItsPositionJumpsButNotForSmallDrift) {
  VoiceMixer mixer(1000);
  std::vector<float> ramp;
  for (int i = 0; i < 2000; ++i) ramp.push_back(static_cast<float>(i) / 2000.0f);
  auto clip = Clip(1000, 1, ramp);
  mixer.Submit({Voice(9, clip)});
  Mix(mixer, 100);  // our cursor: 0.1 s
  // The game reports a little less (its frame was earlier): keep our own smooth position.
  mixer.Submit({Voice(9, clip, 1, false, 0.08)});
  EXPECT_NEAR(Mix(mixer, 1)[0], 100.0f / 2000.0f, 1e-6f);
  // A jump (a restart from 1.5 s): follow it.
  mixer.Submit({Voice(9, clip, 1, false, 1.5)});
  EXPECT_NEAR(Mix(mixer, 1)[0], 1500.0f / 2000.0f, 1e-6f);
}

}  // namespace
}  // namespace app::desktop
