// The pool of effects and popups: a copy taken again starts from its beginning, exactly like the
// first showing; a busy copy is never handed out twice; copies go with their level; an explosion
// sleeps until it is taken, kills again each showing and switches itself off when its time is up.
#include "game/world/effect_pool.h"

#include "engine/core/transform.h"
#include "engine/media/media_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_types.h"
#include "game/world/explosion_controller.h"
#include "game/world/kill_cam_types.h"
#include "game/world/kill_popup.h"
#include "game/world/level_kinds_types.h"
#include "game/world/world_types.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using Torvex::EffectPool;

// Templates for a burst, a popup and an explosion are put through the pool by Prepare and Take,
// and the tests look at the copies frame by frame. Prepare builds sleeping copies; Take places
// one, switches it on and records a spawn in the trace. The templates name their components by
// type string, so SetUp registers those types before a test can build a copy. Reuse is proved by
// comparing object addresses and by copiesOf.
class EffectPoolTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterMediaTypes();
    engine::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    Torvex::RegisterWorldTypes();
    Torvex::RegisterKillCamTypes();
    Torvex::RegisterLevelKindsTypes();
    Frames(1);
  }

  EffectPool& pool() { return EffectPool::Of(*world); }

  // The particles live 0.2 seconds, so a wait of half a second is enough for the burst to be over
  // and its copy to be free.
  const std::shared_ptr<const engine::Template> burst = level_test::MakeTemplate(
      "effects/TestBurst",
      {{"components", {{{"type", "ParticleSystem"}, {"count", 6}, {"lifetime", 0.2}, {"startSpeed", 1}}}}});
  const std::shared_ptr<const engine::Template> popup = level_test::MakeTemplate(
      "effects/TestPopup", {{"components",
                             {{{"type", "Canvas"}, {"renderMode", 2}},
                              {{"type", "CanvasGroup"}},
                              {{"type", "KillPopup"}, {"lifetime", 0.5}, {"riseSpeed", 1}}}}});
  // Built like the shipped explosions: a killing zone for a moment, a flash child, a life time.
  const std::shared_ptr<const engine::Template> explosion = level_test::MakeTemplate(
      "effects/TestExplosion",
      {{"components",
        {{{"type", "SphereCollider"}, {"radius", 3}, {"isTrigger", true}},
         {{"type", "ExplosionController"}, {"pushbackForce", 10}},
         {{"type", "ColliderLifeTime"}, {"lifeTime", 0.2}},
         {{"type", "LifeTime"}, {"lifeTime", 1}},
         {{"type", "ParticleSystem"}, {"count", 20}, {"lifetime", 0.5}, {"startSpeed", 4}}}},
       {"children",
        {{{"name", "Flash"},
          {"components",
           {{{"type", "ParticleSystem"}, {"count", 1}, {"lifetime", 0.1}, {"startSpeed", 0}}}}}}}});
};

TEST_F(EffectPoolTest, ASecondExplosionFromThePoolLooksAndKillsLikeTheFirst) {
  // The counter is static and not tied to this world, so the test compares with its starting value
  // instead of zero.
  const int showingBefore = Torvex::ExplosionController::existing();
  pool().Prepare(*world, explosion, 1);
  EXPECT_EQ(Torvex::ExplosionController::existing(), showingBefore) << "a prepared explosion sleeps";
  EXPECT_EQ(trace.Count("spawn", "effects/TestExplosion"), 0);

  struct Showing {
    engine::GameObject* object;
    std::size_t particles;
    std::size_t flash;
    bool killsAtFirst;
    bool killsLater;
  };
  std::vector<Showing> showings;
  // Two different places, so that the second showing cannot pass by leaving the copy where the
  // first one stood.
  for (const engine::Vec3 at : {engine::Vec3{0, 1, 5}, engine::Vec3{3, 1, 9}}) {
    engine::GameObject& taken = pool().Take(*world, explosion, at, engine::Quat::Identity());
    EXPECT_EQ(Torvex::ExplosionController::existing(), showingBefore + 1);
    Frames(1);
    const auto* zone = taken.GetComponent<engine::Collider>();
    const auto* flash = taken.FindChild("Flash")->GetComponent<engine::ParticleSystem>();
    // The values follow the order of the struct's fields. The last one is a placeholder, filled in
    // below once the zone has had time to switch off.
    Showing showing{&taken, taken.GetComponent<engine::ParticleSystem>()->particleCount(),
                    flash->particleCount(), zone->enabled(), false};
    RealSeconds(0.4);
    showing.killsLater = zone->enabled();
    showings.push_back(showing);
    RealSeconds(0.8);  // its life time is up
    engine::Ref<engine::GameObject> kept = &taken;
    ASSERT_TRUE(kept) << "a pooled explosion is kept when its time is up";
    EXPECT_FALSE(taken.activeSelf());
    EXPECT_EQ(Torvex::ExplosionController::existing(), showingBefore) << "switched off, it counts not";
  }
  // Only one copy was prepared, and it had switched itself off before the second Take, so the pool
  // has no reason to build another.
  EXPECT_EQ(showings[0].object, showings[1].object) << "the same copy, taken again";
  for (const Showing& showing : showings) {
    EXPECT_EQ(showing.particles, 20u);
    EXPECT_EQ(showing.flash, 1u) << "the flash starts again";
    EXPECT_TRUE(showing.killsAtFirst) << "each showing kills for its moment";
    EXPECT_FALSE(showing.killsLater);
  }
  // Each Take writes a spawn, even when it reuses a copy: two spawns here stand for one object.
  EXPECT_EQ(trace.Count("spawn", "effects/TestExplosion"), 2);
}

TEST_F(EffectPoolTest, ABurstTakenAgainPlaysFromItsBeginningLikeTheFirst) {
  pool().Prepare(*world, burst, 1);
  EXPECT_EQ(trace.Count("spawn", "effects/TestBurst"), 0) << "preparing is no spawn";
  ASSERT_EQ(pool().copiesOf(*burst), 1u);

  struct Showing {
    engine::GameObject* object;
    engine::Vec3 position;
    std::size_t particles;
  };
  std::vector<Showing> showings;
  for (const engine::Vec3 at : {engine::Vec3{1, 2, 3}, engine::Vec3{-4, 0, 7}}) {
    engine::GameObject& taken = pool().Take(*world, burst, at, engine::Quat::Identity());
    Frames(1);
    const auto* system = taken.GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    showings.push_back({&taken, taken.transform().position(), system->particleCount()});
    EXPECT_TRUE(taken.activeSelf());
    // Nothing in this template ends the object by a life time, unlike the explosion. The copy
    // becomes free because its particles are gone, which the check below confirms before the next
    // Take.
    RealSeconds(0.5);  // the burst dies out
    EXPECT_FALSE(system->IsAlive());
  }
  EXPECT_EQ(showings[0].object, showings[1].object) << "the same copy, taken again";
  EXPECT_EQ(showings[1].position, (engine::Vec3{-4, 0, 7}));
  EXPECT_EQ(showings[0].particles, 6u);
  EXPECT_EQ(showings[1].particles, showings[0].particles) << "the second showing looks like the first";
  // Two showings have passed and the pool still holds the single prepared copy.
  EXPECT_EQ(pool().copiesOf(*burst), 1u);
  EXPECT_EQ(trace.Count("spawn", "effects/TestBurst"), 2) << "each showing is a spawn in the trace";
}

TEST_F(EffectPoolTest, ABusyCopyIsNeverHandedOutTwice) {
  pool().Prepare(*world, burst, 1);
  engine::GameObject& first = pool().Take(*world, burst, {}, engine::Quat::Identity());
  // One frame is far less than the particles' 0.2 seconds, so the first burst is still playing
  // when the second is asked for.
  Frames(1);
  engine::GameObject& second = pool().Take(*world, burst, {0, 1, 0}, engine::Quat::Identity());
  EXPECT_NE(&first, &second);
  EXPECT_EQ(pool().copiesOf(*burst), 2u) << "a busier moment builds one more and keeps it";
  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(first.transform().position(), (engine::Vec3{})) << "the busy copy stays where it was";
}

TEST_F(EffectPoolTest, APopupThatFadedIsShownAgainFromItsStart) {
  pool().Prepare(*world, popup, 1);
  engine::GameObject& taken = pool().Take(*world, popup, {0, 2, 0}, engine::Quat::Identity());
  Frames(1);
  auto* fade = taken.GetComponent<engine::CanvasGroup>();
  auto* rise = taken.GetComponent<Torvex::KillPopup>();
  ASSERT_NE(rise, nullptr);
  // Just past the popup's lifetime of 0.5, by which time it has switched itself off.
  RealSeconds(0.6);
  engine::Ref<engine::GameObject> kept = &taken;
  ASSERT_TRUE(kept) << "a pooled popup is kept when it has faded";
  EXPECT_FALSE(taken.activeSelf());

  engine::GameObject& again = pool().Take(*world, popup, {0, 2, 0}, engine::Quat::Identity());
  EXPECT_EQ(&again, &taken);
  // Checked before any frame runs: the age and the fade must already be reset when Take returns,
  // or the popup would show one frame in its faded state.
  EXPECT_FLOAT_EQ(rise->age, 0);
  EXPECT_FLOAT_EQ(fade->alpha, 1);
  Frames(1);
  // At a rise speed of 1, one frame of 1/60 second lifts it by about 0.017. The upper limit of 2.1
  // would catch a copy that kept the half unit it rose in its first showing.
  EXPECT_GT(again.transform().position().y, 2.0f) << "it rises again from where it was put";
  EXPECT_LT(again.transform().position().y, 2.1f);
}

TEST_F(EffectPoolTest, CopiesGoWithTheirLevel) {
  pool().Prepare(*world, burst, 2);
  engine::GameObject& taken = pool().Take(*world, burst, {}, engine::Quat::Identity());
  // This destroys the sleeping copy together with the taken one, while the world, and with it the
  // pool, stays.
  for (engine::GameObject* root : world->Roots()) world->Destroy(*root);  // the level is left
  // Destroyed objects are gone only after the frame; then the pool must no longer count them.
  Frames(1);
  EXPECT_EQ(pool().copiesOf(*burst), 0u);
  // The pool has to work for the next level in the same world, starting again from no copies.
  pool().Prepare(*world, burst, 1);
  EXPECT_EQ(pool().copiesOf(*burst), 1u);
  engine::GameObject& fresh = pool().Take(*world, burst, {}, engine::Quat::Identity());
  EXPECT_TRUE(fresh.activeSelf());
  (void)taken;
}

}  // namespace

// An enemy's shot is taken once: hidden after its hit it stays as it is for the kill-cam, so the
// next shooter gets its own prepared copy, and a copy for effects never serves as a shot.
TEST_F(EffectPoolTest, ACopyTakenOnceIsNeverHandedOutAgainEvenHidden) {
  using Use = EffectPool::Use;
  // The template has no components, so nothing but being switched off could tell the pool that a
  // shot is over.
  const auto shot = level_test::MakeTemplate("effects/TestShot", {{"name", "Shot"}});
  // Each call adds one copy, as each shooter asks for its own: two calls make two.
  pool().PrepareOneMore(*world, shot);
  pool().PrepareOneMore(*world, shot);
  pool().Prepare(*world, shot, 1);  // the same template prepared for reuse stays apart
  // Copies are counted by template and by use, so the three copies of this one template show as
  // two and one.
  EXPECT_EQ(pool().copiesOf(*shot, Use::Once), 2u);
  EXPECT_EQ(pool().copiesOf(*shot, Use::Again), 1u);
  EXPECT_EQ(trace.Count("spawn", "effects/TestShot"), 0) << "preparing is no spawn";

  engine::GameObject& first = pool().Take(*world, shot, {1, 0, 0}, engine::Quat::Identity(), Use::Once);
  // For a copy meant for reuse, being switched off would make it free. Under Use::Once it must
  // change nothing.
  first.SetActive(false);  // hit and hidden
  Frames(1);
  engine::GameObject& second = pool().Take(*world, shot, {2, 0, 0}, engine::Quat::Identity(), Use::Once);
  EXPECT_NE(&first, &second);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(first.transform().position(), (engine::Vec3{1, 0, 0}))
      << "the hidden shot stays where it was hit";
  // Both prepared shots are used up by now, so this one is built on the spot. It may be neither
  // the hidden first shot nor the sleeping copy prepared for effects.
  engine::GameObject& third = pool().Take(*world, shot, {3, 0, 0}, engine::Quat::Identity(), Use::Once);
  EXPECT_NE(&third, &first);
  EXPECT_NE(&third, &second);
  EXPECT_EQ(pool().copiesOf(*shot, Use::Once), 3u) << "one shot more than prepared builds one more";
  EXPECT_EQ(pool().copiesOf(*shot, Use::Again), 1u);
  // One spawn for each of the three Takes, whether the copy was prepared or built just then.
  EXPECT_EQ(trace.Count("spawn", "effects/TestShot"), 3);
}
