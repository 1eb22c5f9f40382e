// The boss battle: damage and the bar, vital points, and the reload cycle that fires the next bullet
// after a hit or a crash until the boss dies or the bullets run out.
#include <vector>

#include "engine/ui/image.h"
#include "game/screens/bullet_count_canvas.h"
#include "game/world/boss_battle_manager.h"
#include "game/world/boss_health.h"
#include "game/world/boss_health_canvas.h"
#include "game/world/boss_hit_handler.h"
#include "tests/game/world/level_kinds_test_support.h"

namespace {

using Torvex::SaveManager;

// Plays the boss battle on a level with one boss, one hit zone, a health bar and a bullet counter,
// all wired together by AddBoss. Some tests call the zone's OnHit directly to check the damage
// sums; the others fire the real bullet and step time until the boss or the level changes. Damage
// goes from the zone to BossHealth and on to the bar. Win, loss and the next shot are read from
// the level manager and the counter. AddBoss must run before a shot, since the tests use the
// pointers it fills.
class BossBattleTest : public level_kinds_test::LevelKindsTest {
 protected:
  // The boss ahead at z = 12 with one hit zone over its body (tag "Boss"), its bar and the battle.
  void AddBoss(float totalHealth, int bullets) {
    auto& enemy = AddEnemy("Boss", {0, 0, 12});
    boss = &enemy.gameObject().AddComponent<Torvex::BossHealth>();
    boss->totalHealth = totalHealth;
    engine::GameObject& zoneObject = world->CreateObject("Chest", &enemy.gameObject());
    zoneObject.SetTag("Boss");
    zoneObject.transform().SetLocalPosition({0, 1.5f, 0});
    auto& box = zoneObject.AddComponent<engine::BoxCollider>();
    box.SetSize({1, 1, 0.5f});
    box.SetTrigger(true);
    zone = &zoneObject.AddComponent<Torvex::BossHitHandler>();
    zone->healthRef = boss;

    engine::GameObject& canvas = world->CreateObject("BossHealthCanvas");
    bar = &world->CreateObject("Fill", &canvas).AddComponent<engine::Image>();
    display = &canvas.AddComponent<Torvex::BossHealthCanvas>();
    display->fillBar = bar;
    display->barSpeed = 100;  // the bar settles within a frame
    boss->healthDisplay = display;

    engine::GameObject& counter = world->CreateObject("BulletCountCanvas");
    auto& count = counter.AddComponent<Torvex::BulletCountCanvas>();
    // The number of icons is the number of bullets: three icons leave a count of 2 after the first
    // shot.
    for (int i = 0; i < bullets; ++i) count.bulletIcon.emplace_back(&world->CreateObject("Icon", &counter));
    counter_ = &count;

    // The battle is created last, when the boss, its bar and the counter already exist, and the
    // frame below then starts them together.
    battle = &world->CreateObject("BossBattleManager").AddComponent<Torvex::BossBattleManager>();
    battle->boss = boss;
    Frames(1);
  }

  Torvex::BossHealth* boss = nullptr;
  Torvex::BossHitHandler* zone = nullptr;
  Torvex::BossHealthCanvas* display = nullptr;
  engine::Image* bar = nullptr;
  Torvex::BulletCountCanvas* counter_ = nullptr;
  Torvex::BossBattleManager* battle = nullptr;
};

TEST_F(BossBattleTest, ThreeHitsOfFortyTakeTheBarFromOneToZeroAndKillTheBossOnce) {
  auto& missions = AddMissions();
  AddBoss(100, 3);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  struct Step {
    float health, bar;
    bool dead;
  } steps[] = {{60, 0.6f, false}, {20, 0.2f, false}, {0, 0, true}};
  for (const Step& step : steps) {
    zone->OnHit(40, {0, 1.5f, 12}, {0, 0, 1}, 5);
    Frames(2);
    EXPECT_FLOAT_EQ(boss->currentHealth, step.health);
    EXPECT_NEAR(bar->fillAmount(), step.bar, 1e-5f);
    EXPECT_EQ(boss->GetComponent<Torvex::EnemyController>()->dead, step.dead);
  }
  zone->OnHit(40, {0, 1.5f, 12}, {0, 0, 1}, 5);  // refused: nothing left
  EXPECT_FLOAT_EQ(boss->currentHealth, 0);
  int bossEvents = 0;
  // Counts over all four hits, so a second kill report from the refused one would show here.
  for (auto e : missions.events) bossEvents += e == Torvex::MissionObj::MissionType::KillBoss ? 1 : 0;
  EXPECT_EQ(bossEvents, 1);
  EXPECT_FALSE(zone->BossHasHealth());
}

TEST_F(BossBattleTest, AHitForExactlyTheHealthLeftKills) {
  AddBoss(80, 3);
  zone->OnHit(40, {}, {0, 0, 1}, 5);
  EXPECT_FLOAT_EQ(boss->currentHealth, 40);
  // 40 - 40 leaves exactly 0, the boundary: the boss dies at zero, not only below it.
  zone->OnHit(40, {}, {0, 0, 1}, 5);
  EXPECT_FLOAT_EQ(boss->currentHealth, 0);
  EXPECT_TRUE(boss->GetComponent<Torvex::EnemyController>()->dead);
}

TEST_F(BossBattleTest, AVitalPointVanishesAfterItsFirstHitAndDealsTheSameDamage) {
  SaveManager::SetSoundOn(1);
  AddBoss(100, 3);
  engine::GameObject& zoneObject = zone->gameObject();
  // The vital point sits on the same object as the normal hit handler, so one bullet meets both.
  // Health going from 100 to 60 rather than 20 shows that the damage is dealt once.
  auto& vital = zoneObject.AddComponent<Torvex::BossVitalPointHandler>();
  vital.audioSource = &zoneObject.AddComponent<engine::AudioSource>();
  vital.vitalHitSloMo = shooter_test::Clip("audio/vital_hit_slowmo.wav");
  vital.vitalHitReplay = shooter_test::Clip("audio/vital_hit_replay.wav");
  bullet->bossDamage = 40;
  Fire();
  ASSERT_TRUE(StepUntil([&] { return boss->currentHealth < 100; }, 2));
  EXPECT_FLOAT_EQ(boss->currentHealth, 60);
  EXPECT_FALSE(zoneObject.activeSelf());
  int sounds = 0;
  for (const auto& r : trace.Of("sound"))
    sounds += r.fields.at("clip") == "audio/vital_hit_slowmo.wav" ? 1 : 0;
  EXPECT_EQ(sounds, 1);
}

TEST_F(BossBattleTest, ThreeBulletsThreeMissesReFireTwiceThenLose) {
  AddBoss(100, 3);
  // The obstacle stands between the bullet and the boss, so each shot ends in a crash and the boss
  // keeps its health.
  Obstacle(4);
  Fire();
  EXPECT_EQ(counter_->bulletCount, 2) << "the first shot takes one bullet";
  std::vector<double> refires;
  // Starts at 1 because the bullet is already flying: only a change from hidden to shown counts as
  // a re-fire, and the first shot is left out.
  int shownBefore = 1;
  // The lost level takes the bullet down.
  const engine::Ref<engine::GameObject> bulletAlive = bulletObject;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (lm->lost) return true;
        // The reference is tested before use, as it turns empty once the bullet has been
        // destroyed.
        const int shown = bulletAlive && bulletAlive->activeSelf() ? 1 : 0;
        if (shown && !shownBefore) refires.push_back(world->time().unscaledTime);
        shownBefore = shown;
        return false;
      },
      10));
  EXPECT_EQ(refires.size(), 2u) << "a re-fire after each of the first two misses";
  // The first shot and two re-fires use all three bullets, and the loss comes only after the last
  // one has missed.
  EXPECT_EQ(counter_->bulletCount, 0);
  EXPECT_EQ(trace.Count("event", "onLose"), 1);
  EXPECT_FALSE(lm->won);
}

TEST_F(BossBattleTest, ABulletThatKillsTheBossWinsWithoutAnotherShot) {
  AddBoss(40, 3);
  bullet->bossDamage = 40;
  Fire();
  ASSERT_TRUE(StepUntil([&] { return lm->won; }, 3));
  // Leaves time after the win in which a wrongly scheduled reload would fire and lower the count
  // from 2 to 1.
  RealSeconds(1.5);
  EXPECT_EQ(counter_->bulletCount, 2) << "no re-fire once the boss is dead";
  EXPECT_FALSE(lm->lost);
}

}  // namespace
