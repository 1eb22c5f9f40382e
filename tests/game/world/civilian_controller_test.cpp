// Civilians: a death loses the level (KillCivilian throws them off), nothing once the level is won,
// walking, surfing and the kill-cam hand-over.
#include "game/world/civilian_controller.h"
#include "game/world/civilian_controller_playback.h"
#include "game/world/kill_civilian.h"
#include "tests/game/world/enemy_test_support.h"

namespace {

using Torvex::CivilianController;
using Torvex::MovementSettings;
using Torvex::SaveManager;
using world_test::Character;

// Civilians here are built by AddCivilian, optionally walked into a zone from AddHazard, and
// driven by stepping frames or by calling Die directly. The outcome is read from the level (lost
// or won), from the trace of spawns, events and haptics, and from the switches on the character's
// colliders and bodies. Each civilian gets the blood effect at its hips, so a death shows up as
// one "effects/Blood" spawn.
class CivilianTest : public world_test::EnemyTest {
 protected:
  using ConfigureCivilian = std::function<void(CivilianController&, Character&)>;

  CivilianController& AddCivilian(const std::string& name, engine::Vec3 position,
                                  const ConfigureCivilian& configure = {}) {
    // The defaults go in before the test's own function runs, so a test may replace them. An empty
    // std::function throws when called, hence the check before it is used.
    return AddCharacter<CivilianController>(name, position, [&](CivilianController& c, Character& parts) {
      c.deathFX = blood;
      c.deathFxSpawnPoint = parts.hips;
      if (configure) configure(c, parts);
    });
  }

  // A hazard zone: a static trigger box.
  Torvex::KillCivilian& AddHazard(engine::Vec3 position, engine::Vec3 size) {
    engine::World::Batch batch(*world);
    engine::GameObject& zone = world->CreateObject("Hazard");
    zone.transform().SetPosition(position);
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    return zone.AddComponent<Torvex::KillCivilian>();
  }
};

TEST_F(CivilianTest, ACivilianWalkingIntoAHazardIsThrownAwayFromItAndTheLevelIsLost) {
  CivilianController& civilian =
      AddCivilian("Civilian", {-0.5f, 0, 0}, [&](CivilianController& c, Character&) {
        c.runOnStart = true;
        // Equal ends of the range give one known speed instead of a value somewhere between two
        // limits.
        c.movementSettings.moveSpeed = {3, 3};
        c.movementSettings.sequencePoints = {&Marker("Far", {-0.5f, 0, 30})};
      });
  const Character parts = Last();
  // The zone spans x from -0.5 to 1.5 and z from 5.5 to 6.5. The civilian walks along x = -0.5, so
  // it is caught at the zone's edge and the push has a sideways part as well as a backward one.
  AddHazard({0.5f, 0.7f, 6}, {2, 2, 1});
  Frames(1);
  EXPECT_EQ(lm->totalEnemies, 0);  // civilians are not counted
  ASSERT_TRUE(StepUntil([&] { return civilian.IsDead(); }, 5));
  EXPECT_TRUE(lm->lost);
  EXPECT_EQ(trace.Count("event", "onLose"), 1);
  EXPECT_EQ(trace.Count("spawn", "effects/Blood"), 1);
  EXPECT_FALSE(parts.mainCol->enabled());
  EXPECT_FALSE(parts.hipsRb->isKinematic());
  EXPECT_FALSE(parts.movement->moving());
  // Horizontally away from the hazard's position, with an impulse of 150 on a body of mass 1.
  const engine::Vec3 v = parts.hipsRb->velocity();
  // The full direction still has its height part: the root stands at 0 and the hazard at 0.7. It
  // is normalized with that part and only then flattened, so the speed stays below 150. For a
  // civilian at z = 5.2 the direction is (-1, -0.7, -0.8), and 150 * 1.281 / 1.459 gives about
  // 132.
  const engine::Vec3 away = parts.root->transform().position() - engine::Vec3{0.5f, 0.7f, 6};
  const engine::Vec3 flat = engine::Vec3{away.x, 0, away.z};
  EXPECT_NEAR(v.y, 0, 1e-3f);
  EXPECT_NEAR(engine::Vec3(v.x, 0, v.z).Length(), 150 * flat.Length() / away.Length(), 0.5f);
  EXPECT_LT(v.x, 0);
  EXPECT_LT(v.z, 0);
}

TEST_F(CivilianTest, AfterTheLevelIsWonACivilianDoesNotFallAndTheLevelIsNotLost) {
  AddEnemy("Enemy", {3, 0, 10});
  CivilianController& civilian = AddCivilian("Civilian", {0, 0, 10});
  const Character parts = Last();
  Frames(1);
  // This is the only counted enemy, so its death empties the count, and the win follows in the
  // next frame.
  world->FindAll<Torvex::EnemyController>()[0]->Die({0, 0, 1}, 1);
  Frames(1);
  ASSERT_TRUE(lm->won);
  // The enemy's own death may already have spawned blood, so the civilian is measured against this
  // count and not against zero.
  const int effects = trace.Count("spawn", "effects/Blood");
  civilian.Die({0, 0, 1}, 10);
  EXPECT_FALSE(civilian.IsDead());
  EXPECT_FALSE(lm->lost);
  EXPECT_TRUE(parts.mainCol->enabled());
  EXPECT_TRUE(parts.hipsRb->isKinematic());
  EXPECT_EQ(trace.Count("spawn", "effects/Blood"), effects);
}

TEST_F(CivilianTest, ACivilianDeathShowsItsEffectWhateverTheBloodSwitchSays) {
  SaveManager::SetBloodOn(0);
  CivilianController& civilian = AddCivilian("Civilian", {0, 0, 10});
  Frames(1);
  civilian.Die({1, 0, 0}, 2);
  EXPECT_EQ(trace.Count("spawn", "effects/Blood"), 1);
  EXPECT_TRUE(lm->lost);
  // Unlike an enemy's death, a civilian's pays no coins and gives no haptic.
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 0);
  EXPECT_TRUE(trace.Of("haptic").empty());
}

TEST_F(CivilianTest, WalkingFollowsTheModeAndStopsOnLose) {
  CivilianController& walker = AddCivilian("Walker", {0, 0, 0}, [&](CivilianController& c, Character&) {
    c.runOnStart = true;
    c.movementSettings.moveSpeed = {2, 2};
    c.movementSettings.sequencePoints = {&Marker("A", {0, 0, 30})};
  });
  AddCivilian("Wanderer", {5, 0, 0}, [&](CivilianController& c, Character&) {
    c.runOnStart = true;
    // In this mode runOnStart starts no walk, even with a point in the list, so the wanderer must
    // still stand exactly where it was put.
    c.movementSettings.pathingMode = MovementSettings::PathingType::randomPointsWithinArea;
    c.movementSettings.sequencePoints = {&Marker("B", {5, 0, 30})};
  });
  Frames(10);
  EXPECT_TRUE(characters[0].movement->moving());
  // The animation value is not the speed itself: a walk at 2 units per second reads as 3.
  EXPECT_FLOAT_EQ(characters[0].anim->GetFloat("MoveSpeed"), 3);
  EXPECT_FALSE(characters[1].movement->moving());
  EXPECT_EQ(characters[1].root->transform().position(), engine::Vec3(5, 0, 0));
  EXPECT_FLOAT_EQ(characters[1].anim->GetFloat("MoveSpeed"), 0);

  lm->LoseGame();
  // Taken straight after the loss, before another frame runs, so a single further step of the walk
  // would break the exact comparison below.
  const engine::Vec3 at = characters[0].root->transform().position();
  Frames(30);
  EXPECT_EQ(characters[0].root->transform().position(), at);
  EXPECT_FALSE(walker.IsDead());
  EXPECT_FLOAT_EQ(characters[0].anim->GetFloat("MoveSpeed"), 0);
}

TEST_F(CivilianTest, ASurfingCivilianDropsItsBoardAtDeathAndGetsItBackForTheKillCam) {
  engine::GameObject* board = nullptr;
  engine::GameObject* boardParent = nullptr;
  CivilianController& surfer =
      AddCivilian("Surfer", {0, 0, 10}, [&](CivilianController& c, Character& parts) {
        c.isSurfing = true;
        c.runOnStart = true;
        c.movementSettings.moveSpeed = {1, 1};
        c.movementSettings.sequencePoints = {&Marker("Far", {0, 0, 80})};
        boardParent = &world->CreateObject("BoardMount", parts.root);
        board = &world->CreateObject("Board", boardParent);
        // An offset other than zero makes the two moves of the board tell apart: dropping it keeps
        // its world position, while putting it back sets the local position to zero.
        board->transform().SetLocalPosition({0, 0.2f, 0.3f});
        c.surfboardRef = board;
        c.surfboardParentRef = boardParent;
      });
  const Character parts = Last();
  Frames(5);
  // Surfing multiplies both ends of the speed range by four, here from 1 to 4.
  EXPECT_EQ(surfer.movementSettings.moveSpeed, engine::Vec2(4, 4));
  EXPECT_FALSE(parts.anim->HasParameter("MoveSpeed"));

  const engine::Vec3 boardAt = board->transform().position();
  surfer.Die({0, 0, 1}, 1);
  EXPECT_EQ(board->parent(), nullptr);
  EXPECT_EQ(board->transform().position(), boardAt);

  // The kill-cam of a lost level does not come; the hand-over is the same for any onPlayBack.
  lm->onPlayBack.Raise();
  EXPECT_EQ(board->parent(), boardParent);
  EXPECT_EQ(board->transform().localPosition(), engine::Vec3(0, 0, 0));
  auto* twin = parts.root->GetComponent<Torvex::CivilianControllerPlayback>();
  ASSERT_NE(twin, nullptr);
  // The test sets only runOnStart and isSurfing on the live civilian; the twin comes out of the
  // hand-over with run set.
  EXPECT_TRUE(twin->run);
  EXPECT_TRUE(twin->isSurfing);
  EXPECT_EQ(twin->surfboardParentRef.Get(), boardParent);
  // The hand-over also undoes the ragdoll that Die switched on, so the body stands under animation
  // again.
  EXPECT_TRUE(parts.mainCol->enabled());
  EXPECT_TRUE(parts.hipsRb->isKinematic());
}

TEST_F(CivilianTest, TheHazardKeepsItsZoneSwitchedOnAndIgnoresEnemies) {
  Torvex::KillCivilian& hazard = AddHazard({0, 0.7f, 10}, {2, 2, 2});
  Torvex::EnemyController& enemy = AddEnemy("Enemy", {0, 0, 10});
  Frames(1);
  // The hazard switches its collider back on by the next frame, so disabling the collider alone
  // does not turn a hazard off.
  hazard.GetComponent<engine::Collider>()->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(hazard.GetComponent<engine::Collider>()->enabled());
  // The enemy stands at z = 10, in the middle of a zone reaching from 9 to 11, so these frames
  // give the hazard every chance to act on it.
  Frames(5);
  EXPECT_FALSE(enemy.IsDead());
  EXPECT_FALSE(lm->lost);
}

}  // namespace
