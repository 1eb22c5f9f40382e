// The enemy: registration (with its shot), the shot fired after its delay, death in its order, the
// popups and coins of head and body shots, walking and its animation values, the level events.
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/reflect.h"
#include "engine/media/animator_controller.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "game/progress/general_format.h"
#include "game/world/effect_pool.h"
#include "game/world/enemy_controller_playback.h"
#include "game/world/enemy_material_swapper.h"
#include "game/world/enemy_material_swapper_playback.h"
#include "game/world/enemy_twins.h"
#include "tests/game/world/enemy_test_support.h"

namespace {

using Torvex::EnemyController;
using Torvex::MissionObj;
using Torvex::MovementSettings;
using Torvex::SaveManager;
using world_test::Character;
using world_test::EnemyTest;

// A shooter adds two to the level's count, itself and the shot it has yet to fire, so two plain
// enemies and one shooter make four. The level cannot be won while the shot is outstanding, even
// with everyone dead, and the shot itself must be hit to bring the count to zero.
TEST_F(EnemyTest, TwoPlainEnemiesAndAShooterCountFourAndTheShotMustBeDestroyedToWin) {
  AddEnemy("Enemy1", {-2, 0, 10});
  AddEnemy("Enemy2", {2, 0, 10});
  EnemyController& shooter = AddShooter("Shooter", {0, 0, 12}, 0.5f);
  Frames(1);
  EXPECT_EQ(lm->totalEnemies, 4);
  EXPECT_EQ(lm->currentEnemies, 4);
  ASSERT_EQ(lm->enemies.size(), 3u);  // the shot has no list entry
  // The list holds body points, not the enemies' root objects.
  EXPECT_EQ(lm->enemies[2].Get(), shooter.bodyPoint.Get());

  // The shooter's delay runs from the start of slow motion, so without this call no shot would
  // come.
  StartSlowMotion();
  // Three deaths take the count from 4 to 1; what is left is the shot, which is not in the air
  // yet.
  for (auto* e : world->FindAll<EnemyController>()) e->Die({0, 0, 1}, 1);
  EXPECT_EQ(lm->currentEnemies, 1);
  ASSERT_TRUE(StepUntil([&] { return Shot() != nullptr; }, 3));
  // A full second with everyone dead and the shot flying, to show that the win really waits for
  // it.
  RealSeconds(1);
  EXPECT_FALSE(lm->won);
  EXPECT_EQ(trace.Count("event", "onAllKill"), 0);

  const engine::Vec3 at = Shot()->transform().position();
  SweepBullet(at + engine::Vec3{-3, 0, 0}, at + engine::Vec3{3, 0, 0});
  EXPECT_EQ(lm->currentEnemies, 0);
  // The count falls at the moment of the hit, but the win is declared in the following frame.
  Frames(1);
  EXPECT_TRUE(lm->won);
  EXPECT_EQ(trace.Count("event", "onAllKill"), 1);
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 40);  // three kills and the shot, 10 each
}

TEST_F(EnemyTest, AShooterKilledDuringItsDelayStillFiresAfterTheDelayInRealTime) {
  EnemyController& shooter = AddShooter("Shooter", {0, 0, 12}, 1.0f, 7);
  Frames(1);
  StartSlowMotion();
  // Unscaled time, because the delay is measured below in real seconds and the world now runs at
  // 0.12 of its speed.
  const double slowMoAt = world->time().unscaledTime;
  // Half of the delay of 1 second: the shooter dies with its shot still pending.
  RealSeconds(0.5);
  shooter.Die({0, 0, 1}, 1);
  ASSERT_TRUE(shooter.IsDead());
  EXPECT_EQ(Shot(), nullptr);
  // The dead shooter is off the count, while its shot stays on it before it is even fired.
  EXPECT_EQ(lm->currentEnemies, 1);

  ASSERT_TRUE(StepUntil([&] { return Shot() != nullptr; }, 3));
  // shootDelay × 0.12 scaled seconds: shootDelay real seconds in slow motion.
  const auto* spawn = trace.First("spawn", "enemies/EnemyShot");
  ASSERT_NE(spawn, nullptr);
  // The allowance of one and a half frames covers the delay ending between two frames.
  EXPECT_NEAR(spawn->t - slowMoAt, 1.0, 1.5 * level_test::kFrame);
  EXPECT_EQ(Shot()->target.Get(), player);
  EXPECT_FLOAT_EQ(Shot()->speed, 7);
  // Firing adds nothing to the count, as the shot was counted when the shooter registered.
  EXPECT_EQ(lm->currentEnemies, 1);
}

// Each shooter's shot is built with the level, switched off, and taken when it fires: the moment of
// the shots builds nothing, and each shooter fires its own.
TEST_F(EnemyTest, EachShooterFiresItsOwnShotPreparedWithTheLevel) {
  AddShooter("ShooterA", {-2, 0, 12}, 0.5f);
  AddShooter("ShooterB", {2, 0, 12}, 0.5f);
  Frames(1);
  auto& pool = Torvex::EffectPool::Of(*world);
  // Shots are prepared for a single use, one for each shooter, so a shot hidden after its hit is
  // not handed to the next shooter.
  EXPECT_EQ(pool.copiesOf(*shot, Torvex::EffectPool::Use::Once), 2u);
  EXPECT_EQ(Shot(), nullptr) << "a prepared shot stays switched off";
  EXPECT_EQ(trace.Count("spawn", "enemies/EnemyShot"), 0);

  StartSlowMotion();
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "enemies/EnemyShot") == 2; }, 3));
  EXPECT_EQ(pool.copiesOf(*shot, Torvex::EffectPool::Use::Once), 2u) << "no shot was built at firing";
  const auto shots = world->FindAll<Torvex::EnemyBulletController>();
  ASSERT_EQ(shots.size(), 2u);
  // The shooters stand at x = -2 and x = 2, so equal positions would mean that both shots left
  // from the same gun.
  EXPECT_NE(shots[0]->transform().position().x, shots[1]->transform().position().x)
      << "each shot leaves its own shooter";
  for (const auto* fired : shots) {
    EXPECT_EQ(fired->target.Get(), player);
    EXPECT_FLOAT_EQ(fired->speed, 5);
  }
}

TEST_F(EnemyTest, AHeadShotShowsItsPopupAndPaysHeadShotCoinsABodyHitShowsNoPopup) {
  auto& missions = AddMissions();
  EnemyController& headHit = AddEnemy("HeadHit", {-2, 0, 10});
  EnemyController& bodyHit = AddEnemy("BodyHit", {2, 0, 10});
  Frames(1);

  // HeadShot comes before Die: it shows the popup and marks the enemy, and the death then pays by
  // that mark. The other way round it would do nothing, since a dead enemy ignores it.
  headHit.HeadShot();
  headHit.Die({0, 0, 1}, 1);
  std::vector<engine::GameObject*> popups = RootsNamed("KillPopup");
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(TextOf(*popups[0], 0), "HEADSHOT!");
  EXPECT_EQ(TextOf(*popups[0], 1), "+20");
  EXPECT_EQ(popups[0]->transform().position(), headHit.headshotTextSpawnPoint->transform().position());
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 20);
  EXPECT_TRUE(headHit.HeadShotted());

  // A dead enemy hit in the head again: no popup, no mission event.
  headHit.HeadShot();
  EXPECT_EQ(RootsNamed("KillPopup").size(), 1u);

  bodyHit.Die({0, 0, 1}, 1);
  EXPECT_EQ(RootsNamed("KillPopup").size(), 1u);
  // The 20 of the head shot and 10 for the body kill.
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 30);
  EXPECT_FALSE(bodyHit.HeadShotted());

  const std::vector<MissionObj::MissionType> expected = {MissionObj::MissionType::Headshot,
                                                         MissionObj::MissionType::KillEnemy,
                                                         MissionObj::MissionType::KillEnemy};
  // A head kill reports two events, the head shot and then the kill; a body kill reports one. The
  // repeated HeadShot on the dead enemy left no trace here.
  EXPECT_EQ(missions.events, expected);
}

TEST_F(EnemyTest, ABodyShotPopupShowsTheBodyCoinsAndCountsNothing) {
  auto& missions = AddMissions();
  // A fraction, so that the popup has to show its decimals.
  currency->coinsPerKill = 12.5f;
  EnemyController& enemy = AddEnemy("Enemy", {0, 0, 10});
  Frames(1);
  // Called without Die, which separates the two: the popup alone pays nothing, reports no mission
  // event and does not mark a head shot. Coins and events belong to the death.
  enemy.BodyShot();
  std::vector<engine::GameObject*> popups = RootsNamed("KillPopup");
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(TextOf(*popups[0], 0), "BODYSHOT!");
  EXPECT_EQ(TextOf(*popups[0], 1), "+12.5");
  EXPECT_FALSE(enemy.HeadShotted());
  EXPECT_TRUE(missions.events.empty());
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 0);
}

TEST(KillPopupAmountTest, CoinsReadAsThePlatformWritesAFloat) {
  // The last case has seven digits and must be written in full, without an exponent or grouping.
  const std::vector<std::pair<float, std::string>> cases = {
      {10, "+10"}, {12.5f, "+12.5"}, {13.2f, "+13.2"}, {28.8f, "+28.8"}, {0, "+0"}, {1234567, "+1234567"}};
  for (const auto& [coins, text] : cases) EXPECT_EQ(Torvex::KillPopupAmount(coins), text) << coins;
  // Written without GeneralFormat's working strings, and always as it writes them.
  for (const float coins :
       {0.1f, 0.5f, 2.25f, 7.3f, 99.99f, 12345.678f, 0.00012f, 9999999.0f, 1e7f, 2.5e9f, -3.5f, 1e-5f}) {
    // The plus sign is put in front of whatever GeneralFormat gives, even for a negative amount.
    // The values include very small ones and the step from 9999999 to 1e7, where a second way of
    // writing numbers could easily differ from the first.
    EXPECT_EQ(Torvex::KillPopupAmount(coins), "+" + Torvex::GeneralFormat(coins)) << coins;
  }
}

TEST_F(EnemyTest, DeathRunsInItsOrderAndASecondDeathDoesNothing) {
  SaveManager::SetSoundOn(1);
  std::vector<bool> deadWhenRaised;
  // Both grunts are given so that the sound check can tell them apart: a death in the live shot
  // must play the slow-motion one and leave the replay grunt alone.
  EnemyController& enemy = AddEnemy("Enemy", {0, 0, 10}, [&](EnemyController& e, Character& parts) {
    e.audioSource = &parts.root->AddComponent<engine::AudioSource>();
    e.slowMoGrunt = world_test::Clip("audio/grunt_slowmo.wav");
    e.replayGrunt = world_test::Clip("audio/grunt_replay.wav");
    e.moveOnStart = true;
    e.movementSettings.moveSpeed = {2, 2};
    e.movementSettings.sequencePoints = {&Marker("Far", {0, 0, 40})};
  });
  const Character parts = Last();
  // Lets the walk get under way, so that the death has something to stop.
  Frames(10);
  // The handler notes the flag as it stands during the call, which shows where in Die the event is
  // raised. Its size also counts how often it was raised.
  enemy.onDeath.AttachForever([&] { deadWhenRaised.push_back(enemy.dead); });
  ASSERT_TRUE(parts.movement->moving());
  // Haptics may have come before this point, so only the difference counts.
  const std::size_t haptics = trace.Of("haptic").size();

  enemy.Die({0, 0, 1}, 5);
  EXPECT_EQ(deadWhenRaised, std::vector<bool>{false});  // raised before anything changes
  EXPECT_TRUE(enemy.IsDead());
  EXPECT_FALSE(parts.movement->moving());
  // Reflection shows the walk's handle as a bool; false means that the enemy no longer holds a
  // running walk.
  EXPECT_FALSE(engine::InspectComponent(enemy, "movementCo").get<bool>());
  // From here the body belongs to physics: the walking collider is off, the hips collide and move
  // freely, and the main body stays kinematic. The animator must be off as well, or it would go on
  // posing the bones that physics moves.
  EXPECT_FALSE(parts.mainCol->enabled());
  EXPECT_TRUE(parts.hipsCol->enabled());
  EXPECT_FALSE(parts.hipsRb->isKinematic());
  EXPECT_TRUE(parts.mainRb->isKinematic());
  EXPECT_FALSE(parts.anim->enabled());
  EXPECT_NEAR(parts.hipsRb->velocity().z, 5, 1e-3f);  // the impulse, on a body of mass 1
  EXPECT_EQ(trace.Count("spawn", "effects/Blood"), 1);
  // The enemy is off the count, though its entry stays in the list.
  EXPECT_EQ(lm->currentEnemies, 0);
  ASSERT_EQ(lm->enemies.size(), 1u);  // listed by its body point, reported by its own object
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 10);
  ASSERT_EQ(trace.Of("sound").size(), 1u);
  EXPECT_EQ(trace.Of("sound")[0].fields.at("clip"), "audio/grunt_slowmo.wav");
  EXPECT_EQ(trace.Of("haptic").size(), haptics + 1);

  const engine::Vec3 stoppedAt = parts.root->transform().position();
  // One bullet can touch several parts of a body, so Die has to bear being called again: no second
  // event, coin, sound, haptic or effect, and the count does not go below zero.
  enemy.Die({0, 0, 1}, 5);
  Frames(30);
  EXPECT_EQ(deadWhenRaised.size(), 1u);
  EXPECT_EQ(lm->currentEnemies, 0);
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 10);
  EXPECT_EQ(trace.Of("sound").size(), 1u);
  EXPECT_EQ(trace.Of("haptic").size(), haptics + 1);
  EXPECT_EQ(trace.Count("spawn", "effects/Blood"), 1);
  // Over thirty frames the stopped walk must not have carried the root any further.
  EXPECT_NEAR(parts.root->transform().position().z, stoppedAt.z, 1e-4f);
}

TEST_F(EnemyTest, WithBloodAndSoundOffTheDeathIsCleanAndSilent) {
  SaveManager::SetBloodOn(0);
  SaveManager::SetSoundOn(0);
  EnemyController& enemy = AddEnemy("Enemy", {0, 0, 10}, [&](EnemyController& e, Character& parts) {
    e.audioSource = &parts.root->AddComponent<engine::AudioSource>();
    e.slowMoGrunt = world_test::Clip("audio/grunt_slowmo.wav");
  });
  // Without an audio source or a grunt at all, which a death has to survive too.
  EnemyController& mute = AddEnemy("Mute", {3, 0, 10});
  Frames(1);
  enemy.Die({1, 0, 0}, 2);
  mute.Die({1, 0, 0}, 2);
  EXPECT_EQ(trace.Count("spawn", "effects/Blood"), 0);
  EXPECT_TRUE(trace.Of("sound").empty());
  // With the sound off the clip is still put on the source; only the playing is left out.
  EXPECT_EQ(enemy.audioSource->clip, enemy.slowMoGrunt);
  EXPECT_TRUE(enemy.IsDead());
  EXPECT_TRUE(mute.IsDead());
  EXPECT_EQ(lm->currentEnemies, 0);
}

TEST_F(EnemyTest, TheMoveSpeedParameterFollowsWalkingAndTheBaseSpeed) {
  struct Case {
    const char* name;
    engine::Vec2 speed;
    bool walks;
    float expected;
  };
  // Only the first number of the range, the base speed, decides the value: up to 1.5 it reads 1.5,
  // above that 3. Ranged may walk at up to 5 yet reads 1.5, because its base is 1. An enemy that
  // does not walk reads 0 however fast it could go.
  const std::vector<Case> cases = {
      {"Slow", {1.5f, 1.5f}, true, 1.5f},
      {"Fast", {1.6f, 1.6f}, true, 3},
      {"Ranged", {1, 5}, true, 1.5f},
      {"Standing", {3, 3}, false, 0},
  };
  float x = -6;
  for (const Case& c : cases) {
    // The function takes x by reference and runs inside AddEnemy, so it sees this enemy's x before
    // the step to the next one. Its marker therefore lies straight ahead of it.
    AddEnemy(c.name, {x, 0, 10}, [&](EnemyController& e, Character&) {
      e.moveOnStart = c.walks;
      e.movementSettings.moveSpeed = c.speed;
      e.movementSettings.sequencePoints = {&Marker("Far", {x, 0, 60})};
    });
    x += 3;
  }
  Frames(5);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_FLOAT_EQ(characters[i].anim->GetFloat("MoveSpeed"), cases[i].expected) << cases[i].name;
  }
  // Resting or stopped, the walkers stand: 0.
  lm->LoseGame();
  // The value is refreshed by the enemy's frame, so one must pass after the loss.
  Frames(1);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_FLOAT_EQ(characters[i].anim->GetFloat("MoveSpeed"), 0);
}

TEST_F(EnemyTest, ASurfingEnemyWalksFourTimesFasterAndNeverSetsMoveSpeed) {
  EnemyController& surfer = AddEnemy("Surfer", {0, 0, 10}, [&](EnemyController& e, Character& parts) {
    e.isSurfing = true;
    e.moveOnStart = true;
    e.movementSettings.moveSpeed = {1, 5};
    e.movementSettings.sequencePoints = {&Marker("Far", {0, 0, 80})};
    engine::GameObject& board = world->CreateObject("Board", parts.root);
    board.transform().SetLocalPosition({0, 0.1f, 0});
    e.surfboardRef = &board;
    e.surfboardParentRef = parts.root;
  });
  const Character parts = Last();
  Frames(2);
  // Both ends of the range are multiplied, so {1, 5} becomes {4, 20}.
  EXPECT_EQ(surfer.movementSettings.moveSpeed, engine::Vec2(4, 20));
  const engine::Vec3 before = parts.root->transform().position();
  Frames(1);
  // The distance of one frame times 60 gives units per second. The speed is some value within the
  // range, so only its limits can be checked.
  const float perSecond = engine::Distance(parts.root->transform().position(), before) * 60;
  EXPECT_GE(perSecond, 4 - 1e-3f);
  EXPECT_LE(perSecond, 20 + 1e-3f);
  // Asks whether the parameter exists at all, so that even a write of 0 would be noticed.
  EXPECT_FALSE(parts.anim->HasParameter("MoveSpeed"));

  // At death the board drops off where it is.
  engine::GameObject* board = surfer.surfboardRef.Get();
  const engine::Vec3 boardAt = board->transform().position();
  surfer.Die({0, 0, 1}, 1);
  EXPECT_EQ(board->parent(), nullptr);
  EXPECT_EQ(board->transform().position(), boardAt);
  // A few frames in death as well, since stopping the walk must not write the parameter either.
  Frames(3);
  EXPECT_FALSE(parts.anim->HasParameter("MoveSpeed"));

  // In the kill-cam it goes back under its parent.
  lm->onPlayBack.Raise();
  EXPECT_EQ(board->parent(), parts.root);
  // The board returns to the zero position of its parent and not to the offset of 0.1 that it had
  // before.
  EXPECT_EQ(board->transform().localPosition(), engine::Vec3(0, 0, 0));
}

TEST_F(EnemyTest, OnLoseWalkingEnemiesStopWhereTheyAreAndStayAlive) {
  EnemyController& walker = AddEnemy("Walker", {0, 0, 10}, [&](EnemyController& e, Character&) {
    e.moveOnStart = true;
    e.movementSettings.moveSpeed = {2, 2};
    e.movementSettings.sequencePoints = {&Marker("A", {0, 0, 30}), &Marker("B", {0, 0, 0})};
  });
  const Character parts = Last();
  Frames(30);
  ASSERT_TRUE(parts.movement->moving());
  lm->LoseGame();
  // Read in the same frame as the loss, so the exact comparison after sixty frames allows no extra
  // step.
  const engine::Vec3 at = parts.root->transform().position();
  Frames(60);
  EXPECT_EQ(parts.root->transform().position(), at);
  EXPECT_FALSE(walker.IsDead());
  EXPECT_FALSE(parts.movement->moving());
  // Losing stops the enemy but does not take it off the count.
  EXPECT_EQ(lm->currentEnemies, 1);
}

TEST_F(EnemyTest, SlowMotionStartsTheWalkOfKnifeHordeAndRunOnShootEnemiesWhateverTheirMode) {
  struct Case {
    const char* name;
    bool hasKnife, isHorde, runOnShoot, moveOnStart;
    MovementSettings::PathingType mode;
    bool walksAtStart, walksInSlowMotion;
  };
  const auto random = MovementSettings::PathingType::randomPointsWithinArea;
  const auto route = MovementSettings::PathingType::sequencePoints;
  // At the start only moveOnStart together with a route sets an enemy walking; in the random mode
  // it does nothing. Slow motion starts each enemy with one of the three flags, even RunOnShoot in
  // the random mode. RouteOnStart simply keeps walking, and the two enemies without a flag or a
  // walk stay where they are.
  const std::vector<Case> cases = {
      {"Knife", true, false, false, false, route, false, true},
      {"Horde", false, true, false, false, route, false, true},
      {"RunOnShoot", false, false, true, false, random, false, true},
      {"RandomOnStart", false, false, false, true, random, false, false},
      {"RouteOnStart", false, false, false, true, route, true, true},
      {"Standing", false, false, false, false, route, false, false},
  };
  float x = -8;
  for (const Case& c : cases) {
    AddEnemy(c.name, {x, 0, 10}, [&](EnemyController& e, Character&) {
      e.hasKnife = c.hasKnife;
      e.isHorde = c.isHorde;
      e.runOnShoot = c.runOnShoot;
      e.moveOnStart = c.moveOnStart;
      e.movementSettings.pathingMode = c.mode;
      e.movementSettings.moveSpeed = {3, 3};
      e.movementSettings.sequencePoints = {&Marker("Far", {x, 0, 60})};
    });
    x += 3;
  }
  Frames(10);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The characters come in the order of the table, so one index serves both.
    EXPECT_EQ(characters[i].movement->moving(), cases[i].walksAtStart) << cases[i].name;
  }
  StartSlowMotion();
  Frames(10);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(characters[i].movement->moving(), cases[i].walksInSlowMotion) << cases[i].name;
  }
}

TEST_F(EnemyTest, AnEnemyThatIsAlreadyWalkingWalksOnceWhenSlowMotionStartsItsWalkAgain) {
  // A knife carrier that also walks from the start: the slow-motion walk replaces the first one
  // instead of running beside it at twice the pace.
  AddEnemy("Knife", {0, 0, 10}, [&](EnemyController& e, Character&) {
    e.hasKnife = true;
    e.moveOnStart = true;
    e.movementSettings.moveSpeed = {3, 3};
    e.movementSettings.sequencePoints = {&Marker("Far", {0, 0, 60})};
  });
  const Character parts = Last();
  Frames(5);
  StartSlowMotion();
  Frames(2);
  const engine::Vec3 before = parts.root->transform().position();
  Frames(1);
  // In slow motion one frame covers 3 * 0.12 / 60 = 0.006 units. Two walks running side by side
  // would give 0.012, far outside the tolerance.
  EXPECT_NEAR(engine::Distance(parts.root->transform().position(), before), 3 * 0.12f / 60, 1e-5f);
}

TEST_F(EnemyTest, CreationPutsTheCharacterOnTheEnemyLayerAndArmsAShooter) {
  auto gunAnim = std::make_shared<engine::AnimatorController>();
  gunAnim->name = "animation/enemy_gun.json";
  std::vector<engine::GameObject*> guns;
  // Both enemies get the same gun and gun animation and differ only in canShoot, so that flag
  // alone must decide who is armed.
  for (const bool shooter : {true, false}) {
    AddEnemy(shooter ? "Shooter" : "Plain", {shooter ? 0.0f : 3.0f, 0, 10},
             [&](EnemyController& e, Character& parts) {
               engine::GameObject& gun = world->CreateObject("Gun", parts.root);
               // Starts hidden, so an active gun later can only be the enemy's own doing.
               gun.SetActive(false);
               guns.push_back(&gun);
               e.gun = &gun;
               e.gunAnim = gunAnim;
               e.canShoot = shooter;
             });
  }
  Frames(1);
  const int enemyLayer = engine::layers::FromName("Enemy").value();
  // Checked on the root, the hips and the head, because the layer has to reach the children that
  // carry the hit colliders and not just the root.
  for (const Character& c : characters) {
    EXPECT_EQ(c.root->layer(), enemyLayer);
    EXPECT_EQ(c.hips->layer(), enemyLayer);
    EXPECT_EQ(c.head->layer(), enemyLayer);
  }
  EXPECT_TRUE(guns[0]->activeSelf());
  EXPECT_FALSE(guns[1]->activeSelf());
  EXPECT_EQ(characters[0].anim->runtimeAnimatorController(), gunAnim);
  EXPECT_NE(characters[1].anim->runtimeAnimatorController(), gunAnim);
}

TEST_F(EnemyTest, TheKillCamHandOverStandsTheEnemyUpAndGivesTheTwinItsSettings) {
  SaveManager::SetSoundOn(1);
  EnemyController& enemy = AddEnemy("Enemy", {0, 0, 10}, [&](EnemyController& e, Character& parts) {
    e.run = true;
    e.audioSource = &parts.root->AddComponent<engine::AudioSource>();
    e.replayGrunt = world_test::Clip("audio/grunt_replay.wav");
  });
  // Has a replay grunt but no audio source to play it on, for the check on the silent twin below.
  EnemyController& silent = AddEnemy("Silent", {3, 0, 10}, [&](EnemyController& e, Character&) {
    e.replayGrunt = world_test::Clip("audio/grunt_replay.wav");
  });
  // Taken by index, as Last() would now give the silent enemy.
  const Character parts = characters[0];
  Frames(1);
  enemy.Die({0, 0, 1}, 1);
  silent.Die({0, 0, 1}, 1);

  // The win turns interpolation back on for the ragdoll's bodies.
  parts.hipsRb->SetInterpolate(false);
  lm->onWin.Raise();
  EXPECT_TRUE(parts.hipsRb->interpolate());

  // The twin is made with the level and waits switched off: nothing of it runs in the live shot.
  auto* prepared = parts.root->GetComponent<Torvex::EnemyControllerPlayBack>();
  ASSERT_NE(prepared, nullptr);
  EXPECT_FALSE(prepared->enabled());
  EXPECT_EQ(prepared->bodyPoint.Get(), nullptr) << "handed over only at the kill-cam";

  // The exact reverse of what Die did to the body: the main collider and the animator come back
  // on, the hips turn kinematic and their collider goes off.
  lm->onPlayBack.Raise();
  EXPECT_TRUE(parts.mainCol->enabled());
  EXPECT_TRUE(parts.hipsRb->isKinematic());
  EXPECT_FALSE(parts.hipsCol->enabled());
  EXPECT_TRUE(parts.anim->enabled());
  auto* twin = parts.root->GetComponent<Torvex::EnemyControllerPlayBack>();
  ASSERT_EQ(twin, prepared) << "the prepared twin takes over; none is built";
  EXPECT_TRUE(twin->enabled());
  EXPECT_FALSE(twin->allCols.empty()) << "it took the character's parts when it was made";
  // The settings are copied at this point and not when the twin was made, so changes to the enemy
  // during the level still reach the replay.
  EXPECT_TRUE(twin->run);
  EXPECT_EQ(twin->headshotTextPrefab, enemy.headshotTextPrefab);
  EXPECT_EQ(twin->headshotTextSpawnPoint.Get(), enemy.headshotTextSpawnPoint.Get());
  EXPECT_EQ(twin->bodyPoint.Get(), enemy.bodyPoint.Get());
  EXPECT_EQ(twin->audioSource.Get(), enemy.audioSource.Get());
  EXPECT_EQ(twin->replayGrunt, enemy.replayGrunt);
  EXPECT_FALSE(twin->isSurfing);
  // The twin has its own flag and begins alive, so the replay can kill it afresh while the live
  // enemy stays dead.
  EXPECT_FALSE(twin->dead);
  // Without an audio source nothing of the sound is handed over.
  auto* silentTwin = silent.gameObject().GetComponent<Torvex::EnemyControllerPlayBack>();
  ASSERT_NE(silentTwin, nullptr);
  EXPECT_EQ(silentTwin->replayGrunt, nullptr);
  // The live enemy stays on the object, dead.
  EXPECT_TRUE(enemy.IsDead());
  // It starts in the frame after the kill-cam began, standing as before the shot: heads hittable.
  Frames(1);
  // The head collider is switched on by the twin's start and not by the hand-over, so it needs
  // this one frame.
  EXPECT_TRUE(parts.headCol->enabled());
}

TEST_F(EnemyTest, TheMaterialSwapperShowsTheDeadLookAndHandsBothLooksToItsTwin) {
  auto alive = std::make_shared<engine::Material>();
  alive->name = "materials/enemy";
  auto deadLook = std::make_shared<engine::Material>();
  deadLook->name = "materials/enemy_dead";
  engine::MeshRenderer* renderer = nullptr;
  Torvex::EnemyMaterialSwapper* swapper = nullptr;
  EnemyController& enemy = AddEnemy("Enemy", {0, 0, 10}, [&](EnemyController&, Character& parts) {
    engine::GameObject& mesh = world->CreateObject("Mesh", parts.root);
    renderer = &mesh.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(alive);
    swapper = &parts.root->AddComponent<Torvex::EnemyMaterialSwapper>();
    // Only the renderer and the dead look are given. The swapper finds its enemy and notes the
    // original material by itself, which the checks after the first frame show.
    swapper->renderer = renderer;
    swapper->deathMaterial = deadLook;
  });
  Frames(1);
  EXPECT_EQ(swapper->enemy.Get(), &enemy);
  EXPECT_EQ(swapper->originalMat, alive);
  enemy.Die({0, 0, 1}, 1);
  // The look changes within the call to Die, with no frame between.
  EXPECT_EQ(renderer->sharedMaterial(), deadLook);

  auto* prepared = enemy.gameObject().GetComponent<Torvex::EnemyMaterialSwapperPlayback>();
  ASSERT_NE(prepared, nullptr);
  EXPECT_FALSE(prepared->enabled()) << "waits switched off through the live shot";
  // The sleeping twin must leave the renderer alone, or the dead look would be lost in the live
  // shot.
  EXPECT_EQ(renderer->sharedMaterial(), deadLook);

  lm->onPlayBack.Raise();
  auto* twin = enemy.gameObject().GetComponent<Torvex::EnemyMaterialSwapperPlayback>();
  ASSERT_EQ(twin, prepared);
  EXPECT_TRUE(twin->enabled());
  // The event only enables the twin; the live look returns when the twin runs its first frame.
  Frames(1);
  EXPECT_EQ(renderer->sharedMaterial(), alive) << "the replay starts with the live look";
  EXPECT_EQ(twin->renderer.Get(), renderer);
  EXPECT_EQ(twin->originalMat, alive);
  EXPECT_EQ(twin->deathMat, deadLook);
}

// The kill-cam director's victims: every enemy's twin in the order the enemies came, once each, a
// removed one dropped and one made anew at the kill-cam (its prepared twin was removed) added.
TEST_F(EnemyTest, TheWorldKeepsItsEnemiesTwinsInTheOrderTheyCame) {
  EnemyController& first = AddEnemy("First", {0, 0, 10});
  EnemyController& second = AddEnemy("Second", {2, 0, 10});
  EnemyController& third = AddEnemy("Third", {4, 0, 10});
  Frames(1);
  // Looks the twin up anew on each call. The third enemy's twin is destroyed and replaced below,
  // so a pointer kept from here would no longer be valid.
  auto twinOf = [](EnemyController& enemy) {
    return enemy.gameObject().GetComponent<Torvex::EnemyControllerPlayBack>();
  };
  auto listed = [&] {
    std::vector<Torvex::EnemyControllerPlayBack*> out;
    for (const auto& twin : Torvex::EnemyTwins::Of(*world).All()) out.push_back(twin.Get());
    return out;
  };
  EXPECT_EQ(listed(), (std::vector{twinOf(first), twinOf(second), twinOf(third)}));

  // Two ways of losing a twin: the first enemy goes as a whole, while the third stays and loses
  // only its twin component.
  world->Destroy(first.gameObject());
  world->Destroy(*twinOf(third));
  // Destroyed components leave in the course of a frame, and the list must have dropped them by
  // then.
  Frames(1);
  EXPECT_EQ(listed(), (std::vector{twinOf(second)}));

  // The third enemy finds no prepared twin at the hand-over, so it gets a new one. That twin joins
  // behind the second's, which keeps the order in which the enemies came.
  lm->onPlayBack.Raise();
  ASSERT_NE(twinOf(third), nullptr);
  EXPECT_EQ(listed(), (std::vector{twinOf(second), twinOf(third)}));
}

TEST_F(EnemyTest, EveryNamedFieldAndOperationIsReflected) {
  EnemyController& enemy = AddEnemy("Enemy", {0, 0, 10});
  Frames(1);
  // Content and tools reach these fields by name, so renaming one in the class without its
  // reflected name would break them. The list also holds running state such as movementCo and
  // headShotted, which other tests read in the same way.
  for (const char* field : {"ragdoll",
                            "deathFX",
                            "deathFxSpawnPoint",
                            "headshotTextPrefab",
                            "headshotTextSpawnPoint",
                            "bodyPoint",
                            "moveOnStart",
                            "run",
                            "canShoot",
                            "gun",
                            "bullet",
                            "shootDelay",
                            "shootSpeed",
                            "target",
                            "shootPoint",
                            "gunAnim",
                            "hasKnife",
                            "knifePoint",
                            "isSurfing",
                            "surfboardRef",
                            "surfboardParentRef",
                            "isHorde",
                            "runOnShoot",
                            "movementSettings",
                            "dead",
                            "audioSource",
                            "replayGrunt",
                            "slowMoGrunt",
                            "anim",
                            "movement",
                            "movementCo",
                            "headShotted"}) {
    EXPECT_NO_THROW((void)engine::InspectComponent(enemy, field)) << field;
  }
  EXPECT_TRUE(engine::HasOperation(enemy, "HeadShot"));
  EXPECT_TRUE(engine::HasOperation(enemy, "BodyShot"));
  // Arguments are passed by name. The magnitude of 3 acts as an impulse on hips of mass 1, so it
  // shows up as a speed of 3 along z.
  engine::InvokeOperation(enemy, "Die", {{"dir", {0, 0, 1}}, {"magnitude", 3}});
  EXPECT_TRUE(enemy.IsDead());
  EXPECT_NEAR(Last().hipsRb->velocity().z, 3, 1e-3f);
  // A plain string in place of the named arguments is refused with an error. The enemy is already
  // dead here, so the arguments are checked even when the death itself would do nothing.
  EXPECT_THROW(engine::InvokeOperation(enemy, "Die", "hard"), engine::ContentError);
}

}  // namespace
