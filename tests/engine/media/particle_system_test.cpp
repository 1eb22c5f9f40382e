/*
 * Steps a world in fixed frames and checks when particles appear, how they move and when they
 * vanish. The fixture makes one emitter at (1, 2, 3) with eight particles, and each test changes
 * only the settings it is about before calling Play. Expected counts and distances follow from
 * frame length, time scale and lifetime, so changing one of these means working the numbers out
 * again.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/media/particle_system.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

using namespace media_test;

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Sets the fields while the object is inactive, so that activating it at the end starts a
  // playOnAwake effect with these values and not with the defaults.
  ParticleSystem& Make(bool playOnAwake = false) {
    GameObject& o = world.CreateObject("Fx");
    o.transform().SetPosition({1, 2, 3});
    o.SetActive(false);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = playOnAwake;
    p.count = 8;
    p.lifetime = 0.48f;
    p.startSpeed = 1;
    o.SetActive(true);
    return p;
  }
  World world;
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeInScaledTime) {
  ParticleSystem& fx = Make();
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  EXPECT_TRUE(fx.isPlaying());
  ASSERT_EQ(fx.particleCount(), 8u);
  for (const Particle& p : fx.particles()) {
    EXPECT_EQ(p.position, (Vec3{1, 2, 3}));
    EXPECT_NEAR(p.velocity.Length(), 1.0f, 1e-5);
  }
  // Kept to show later that the particles still lie in the same memory.
  const Particle* storage = fx.particles().data();

  world.SetTimeScale(0.5f);
  Frames(world, 9);  // 0.45 s of scaled time
  EXPECT_EQ(fx.particleCount(), 8u);
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_EQ(fx.particles().data(), storage);  // no reallocation while simulating
  for (const Particle& p : fx.particles()) EXPECT_NEAR(Distance(p.position, {1, 2, 3}), 0.45f, 1e-4);

  // The tenth frame brings the age to 0.50 s, past the lifetime of 0.48 s.
  Frames(world, 1);
  EXPECT_EQ(fx.particleCount(), 0u);
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleSystemTest, EmitsEvenlyOverTheDurationAndLoops) {
  ParticleSystem& fx = Make();
  fx.duration = 0.5f;
  // Longer than the whole test, so no particle dies and the counts can only grow until Clear.
  fx.lifetime = 10;
  fx.loop = true;
  fx.Play();
  EXPECT_EQ(fx.particleCount(), 0u);
  // Eight particles over 0.5 s make two per step. An eighth is exact in binary, so four steps add
  // up to exactly one cycle without rounding.
  constexpr double kDt = 0.125;
  Frames(world, 1, kDt);
  EXPECT_EQ(fx.particleCount(), 2u);
  Frames(world, 3, kDt);
  EXPECT_EQ(fx.particleCount(), 8u);
  Frames(world, 4, kDt);  // a second cycle
  EXPECT_EQ(fx.particleCount(), 16u);
  EXPECT_TRUE(fx.isEmitting());

  fx.Stop();
  EXPECT_FALSE(fx.isPlaying());
  Frames(world, 4);
  EXPECT_EQ(fx.particleCount(), 16u);  // stopped: no more, the ones out fly on
  fx.Clear();
  EXPECT_EQ(fx.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
  ParticleSystem& fx = Make();
  fx.startSpeed = 0;
  fx.gravityModifier = 1;
  fx.Play();
  // Velocity is updated before position in each step; moving first would leave the particle only
  // 0.0981 lower.
  Frames(world, 2);
  ASSERT_GT(fx.particleCount(), 0u);
  // v after two 0.1 s steps: 1.962; fallen 0.0981 + 0.1962.
  EXPECT_NEAR(fx.particles()[0].position.y, 2 - 0.2943f, 1e-4);
}

TEST_F(ParticleSystemTest, RestartBeginsAgainAndPlayWhilePlayingChangesNothing) {
  ParticleSystem& fx = Make();
  fx.Play();
  Frames(world, 2);
  fx.Play();
  // Had Play started a second burst, there would be 16 particles.
  EXPECT_EQ(fx.particleCount(), 8u);
  fx.Restart();
  EXPECT_EQ(fx.particleCount(), 8u);
  EXPECT_EQ(fx.particles()[0].age, 0.0f);
  // Without the restart the burst would be 0.6 s old by now and over.
  Frames(world, 4);
  EXPECT_TRUE(fx.isPlaying());  // 0.4 s into the restarted burst
}

TEST_F(ParticleSystemTest, PlaysOnAwakeEachTimeItIsShownAndClearsWhenHidden) {
  ParticleSystem& fx = Make(/*playOnAwake=*/true);
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_EQ(fx.particleCount(), 8u);
  // Hiding removes the particles at once, without a frame being stepped.
  fx.gameObject().SetActive(false);
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.particleCount(), 0u);
  fx.gameObject().SetActive(true);
  EXPECT_EQ(fx.particleCount(), 8u);
}

}  // namespace
}  // namespace engine
