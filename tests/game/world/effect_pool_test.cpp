// The pool of death effects and popups: a copy taken again starts from its beginning, exactly like
// the first showing; a busy copy is never handed out twice; copies go with their level.
#include "game/world/effect_pool.h"

#include "engine/core/transform.h"
#include "engine/media/media_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_types.h"
#include "game/world/kill_popup.h"
#include "game/world/world_types.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using Torvex::EffectPool;

class EffectPoolTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterMediaTypes();
    engine::RegisterUiTypes();
    Torvex::RegisterWorldTypes();
    Frames(1);
  }

  EffectPool& pool() { return EffectPool::Of(*world); }

  const std::shared_ptr<const engine::Template> burst = level_test::MakeTemplate(
      "effects/TestBurst",
      {{"components", {{{"type", "ParticleSystem"}, {"count", 6}, {"lifetime", 0.2}, {"startSpeed", 1}}}}});
  const std::shared_ptr<const engine::Template> popup = level_test::MakeTemplate(
      "effects/TestPopup", {{"components",
                             {{{"type", "Canvas"}, {"renderMode", 2}},
                              {{"type", "CanvasGroup"}},
                              {{"type", "KillPopup"}, {"lifetime", 0.5}, {"riseSpeed", 1}}}}});
};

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
    RealSeconds(0.5);  // the burst dies out
    EXPECT_FALSE(system->IsAlive());
  }
  EXPECT_EQ(showings[0].object, showings[1].object) << "the same copy, taken again";
  EXPECT_EQ(showings[1].position, (engine::Vec3{-4, 0, 7}));
  EXPECT_EQ(showings[0].particles, 6u);
  EXPECT_EQ(showings[1].particles, showings[0].particles) << "the second showing looks like the first";
  EXPECT_EQ(pool().copiesOf(*burst), 1u);
  EXPECT_EQ(trace.Count("spawn", "effects/TestBurst"), 2) << "each showing is a spawn in the trace";
}

TEST_F(EffectPoolTest, ABusyCopyIsNeverHandedOutTwice) {
  pool().Prepare(*world, burst, 1);
  engine::GameObject& first = pool().Take(*world, burst, {}, engine::Quat::Identity());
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
  RealSeconds(0.6);
  engine::Ref<engine::GameObject> kept = &taken;
  ASSERT_TRUE(kept) << "a pooled popup is kept when it has faded";
  EXPECT_FALSE(taken.activeSelf());

  engine::GameObject& again = pool().Take(*world, popup, {0, 2, 0}, engine::Quat::Identity());
  EXPECT_EQ(&again, &taken);
  EXPECT_FLOAT_EQ(rise->age, 0);
  EXPECT_FLOAT_EQ(fade->alpha, 1);
  Frames(1);
  EXPECT_GT(again.transform().position().y, 2.0f) << "it rises again from where it was put";
  EXPECT_LT(again.transform().position().y, 2.1f);
}

TEST_F(EffectPoolTest, CopiesGoWithTheirLevel) {
  pool().Prepare(*world, burst, 2);
  engine::GameObject& taken = pool().Take(*world, burst, {}, engine::Quat::Identity());
  for (engine::GameObject* root : world->Roots()) world->Destroy(*root);  // the level is left
  Frames(1);
  EXPECT_EQ(pool().copiesOf(*burst), 0u);
  pool().Prepare(*world, burst, 1);
  EXPECT_EQ(pool().copiesOf(*burst), 1u);
  engine::GameObject& fresh = pool().Take(*world, burst, {}, engine::Quat::Identity());
  EXPECT_TRUE(fresh.activeSelf());
  (void)taken;
}

}  // namespace
