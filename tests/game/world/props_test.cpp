// Props and hazards in live play: barrels and their explosions, crates, cars and the last car,
// marketing walls toppling each other, hinge switches, shootable switches, the small helpers, and
// every prop handing over to its kill-cam twin at onPlayBack.
#include <string>

#include "engine/destruction/breakable_glass.h"
#include "engine/media/mesh_renderer.h"
#include "engine/replay/replay_object.h"
#include "game/shooter/bullet_controller_playback.h"
#include "game/shooter/golden_bullet_controller.h"
#include "game/shooter/ignore_slow_mo.h"
#include "game/shooter/player_controller.h"
#include "game/shooter/shooter_types.h"
#include "game/world/barrel_controller.h"
#include "game/world/barrel_controller_playback.h"
#include "game/world/breakable_window_controller.h"
#include "game/world/car_controller.h"
#include "game/world/car_controller_playback.h"
#include "game/world/crate_controller.h"
#include "game/world/crate_controller_playback.h"
#include "game/world/destroy_helpers.h"
#include "game/world/explosion_controller.h"
#include "game/world/hinge_joint_switch.h"
#include "game/world/kill_cam_types.h"
#include "game/world/level_kinds_types.h"
#include "game/world/life_times.h"
#include "game/world/marketing_wall.h"
#include "game/world/marketing_wall_playback.h"
#include "game/world/prop_motions.h"
#include "game/world/quick_maths.h"
#include "game/world/switch_destroy_handler.h"
#include "game/world/switch_playback.h"
#include "tests/game/world/enemy_test_support.h"

namespace {

using Torvex::EnemyController;

// Props are built in a small world, a frame passes, and then a bullet, a golden bullet or another
// prop is carried through their trigger boxes by hand. The results are read from the props' own
// state, from the bodies of the enemies they hit and from the trace, which counts spawned effects
// by template name. For the kill cam a test raises lm->onPlayBack, after which each live prop must
// have a twin component that reacts in its place. The world, the level manager, the trace and the
// list of characters come from the base fixture and are shared by the helpers.
class PropsTest : public world_test::EnemyTest {
 protected:
  void SetUp() override {
    world_test::EnemyTest::SetUp();
    Torvex::RegisterKillCamTypes();
    Torvex::RegisterLevelKindsTypes();
    Torvex::RegisterShooterTypes();
  }

  // A static object with a trigger box, a mesh and component C.
  template <typename C>
  C& AddProp(const std::string& name, engine::Vec3 position, engine::Vec3 size = {1, 1, 1},
             const std::string& tag = "") {
    // The batch lasts until the return, so collider, tag and C are added within one batch. Fields
    // a test sets on the returned component are written after it has ended but before the first
    // frame.
    engine::World::Batch batch(*world);
    engine::GameObject& prop = world->CreateObject(name);
    if (!tag.empty()) prop.SetTag(tag);
    prop.transform().SetPosition(position);
    prop.AddComponent<engine::MeshRenderer>();
    auto& box = prop.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    return prop.AddComponent<C>();
  }

  // An explosion object (inactive) with a trigger sphere of `radius` and its controller.
  engine::GameObject& Explosion(engine::GameObject* parent, float radius, float force) {
    engine::World::Batch batch(*world);
    engine::GameObject& blast = world->CreateObject("Explosion", parent);
    // The object and its collider both start switched off. A test without a barrel to set the
    // blast off has to turn on both.
    blast.SetActive(false);
    auto& zone = blast.AddComponent<engine::SphereCollider>();
    zone.SetRadius(radius);
    zone.SetTrigger(true);
    zone.SetEnabled(false);
    blast.AddComponent<Torvex::ExplosionController>().pushbackForce = force;
    return blast;
  }

  // A golden bullet aimed at `target`, parked far away.
  engine::GameObject& GoldenBullet(engine::GameObject& target) {
    // Carries no bullet tag, so a prop that reacts to this object cannot be doing so because of
    // the tag.
    engine::GameObject& object = Mover("GoldenBullet", "Untagged");
    auto& golden = object.AddComponent<Torvex::GoldenBulletController>();
    golden.speed = 0;  // moved by the test
    golden.ChaseEnemy(&target);
    return object;
  }
};

// --- barrels and explosions ---

TEST_F(PropsTest, ABarrelHitByAGoldenBulletBlowsUpAndItsExplosionThrowsEnemiesUpAndAway) {
  auto& barrel = AddProp<Torvex::BarrelController>("Barrel", {0, 1, 10});
  engine::GameObject& model = world->CreateObject("Model", &barrel.gameObject());
  // The blast gets no position, so it starts at the origin, about 10 units from the enemies and
  // with a radius of only 4. It can reach them only once the barrel has brought it to fxPoint.
  engine::GameObject& blast = Explosion(nullptr, 4, 6);
  engine::GameObject& fxPoint = Marker("FxPoint", {0, 1, 10});
  barrel.explosionFX = &blast;
  barrel.fxPoint = &fxPoint;
  barrel.model = &model;
  AddEnemy("Left", {-2, 0, 10});
  AddEnemy("Right", {2, 0, 10});
  Frames(1);

  // The player's tag alone (no bullet of the player's) does nothing to a barrel.
  Move(Mover("Stray", "Bullet"), {-3, 1, 10}, {3, 1, 10});
  EXPECT_FALSE(barrel.exploded);

  Move(GoldenBullet(barrel.gameObject()), {0, 1, 7}, {0, 1, 10});
  // Gives the blast that has just been switched on time to meet the enemies' colliders before
  // their state is read.
  Frames(2);
  EXPECT_TRUE(barrel.exploded);
  EXPECT_TRUE(blast.activeSelf());
  EXPECT_FALSE(model.activeSelf());
  EXPECT_FALSE(barrel.GetComponent<engine::Collider>()->enabled());
  ASSERT_EQ(characters.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const engine::Vec3 v = characters[i].hipsRb->velocity();
    EXPECT_TRUE(characters[i].root->GetComponent<EnemyController>()->dead);
    EXPECT_NEAR(v.y, 6, 1e-3f) << "the vertical push is always 1 × force";
    // Index 0 is the enemy at x −2, which must fly toward negative x, and index 1 the one at x 2;
    // flipping the sign for the first lets one check serve both.
    EXPECT_GT(i == 0 ? -v.x : v.x, 0) << "away from the explosion's centre";
  }
}

TEST_F(PropsTest, BarrelsStandAmongTheGoldenBulletsTargets) {
  auto& shooter = world->CreateObject("Shooter").AddComponent<Torvex::PlayerController>();
  auto& barrel = AddProp<Torvex::BarrelController>("Barrel", {0, 1, 10});
  Frames(1);
  // No enemy was added, so the single entry has to be the barrel.
  ASSERT_EQ(shooter.enemies.size(), 1u);
  EXPECT_EQ(shooter.enemies[0].Get(), &barrel.gameObject());
}

TEST_F(PropsTest, AColliderLifeTimeOfOneSecondKillsForOneScaledSecondInSlowMotion) {
  engine::GameObject& blast = Explosion(nullptr, 1, 1);
  // Set while the blast is still inactive, so the value is in place before the object is switched
  // on.
  blast.AddComponent<Torvex::ColliderLifeTime>().lifeTime = 1;
  StartSlowMotion();
  blast.SetActive(true);
  blast.GetComponent<engine::Collider>()->SetEnabled(true);
  // At time scale 0.12 one scaled second takes 1 / 0.12 = 8.33 real seconds. The zone is still on
  // at 8.1, and the 0.4 added further down brings the total past 8.5.
  RealSeconds(8.1);
  EXPECT_TRUE(blast.GetComponent<engine::Collider>()->enabled()) << "1 scaled second is 8.3 real seconds";
  // Placed at the origin, inside the blast's radius of 1, long after the zone was switched on: the
  // zone must also kill whoever turns up during its lifetime.
  AddEnemy("Late", {0, 0, 0});
  Frames(2);
  EXPECT_TRUE(characters.back().root->GetComponent<EnemyController>()->dead);
  RealSeconds(0.4);
  EXPECT_FALSE(blast.GetComponent<engine::Collider>()->enabled());
  // Same spot as the enemy before, but the collider is off by now, so being near the blast does no
  // harm.
  AddEnemy("TooLate", {0, 0, 0});
  Frames(2);
  EXPECT_FALSE(characters.back().root->GetComponent<EnemyController>()->dead);
}

// --- crates ---

TEST_F(PropsTest, ACrateLandingOnAnEnemyPushesItTowardPositiveXFromEitherSide) {
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    auto& enemy = AddEnemy("Enemy", {side * 10, 0, 10});
    auto& crate = Mover("Crate", "Untagged", 0.5f).AddComponent<Torvex::CrateController>();
    crate.pushbackForce = 4;
    Frames(1);
    // The crate moves outward from x 8 to 10 or from −8 to −10. In the second case it travels
    // toward negative x, yet the push expected below is still +4, so the direction does not follow
    // the crate's motion.
    Move(crate.gameObject(), {side * 10 - side * 2, 1, 10}, {side * 10, 1, 10});
    EXPECT_TRUE(enemy.dead);
    EXPECT_NEAR(Last().hipsRb->velocity().x, 4, 1e-3f);
    // Removed so that the next pass has only its own crate.
    world->Destroy(crate.gameObject());
  }
}

// --- cars ---

class CarTest : public PropsTest {
 protected:
  Torvex::CarController& AddCar(const std::string& name, engine::Vec3 position, bool last) {
    engine::World::Batch batch(*world);
    engine::GameObject& car = world->CreateObject(name);
    car.transform().SetPosition(position);
    auto& body = car.AddComponent<engine::Rigidbody>();
    // The body is not made kinematic, so it can drive and be thrown by its velocity; without
    // gravity it keeps its height of 1 until the blast.
    body.SetUseGravity(false);
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.SetSize({2, 1, 1});
    box.SetTrigger(true);
    auto& controller = car.AddComponent<Torvex::CarController>();
    controller.moveDirection = {1, 0, 0};
    controller.isLastCar = last;
    controller.explosionForce = 5;
    // The first argument is the name the trace counts spawns under; the "name" entry is what the
    // spawned objects are called, by which RootsNamed finds them.
    controller.explosionFX = level_test::MakeTemplate("effects/CarExplosion", {{"name", "CarExplosion"}});
    return controller;
  }
};

TEST_F(CarTest, OnlyTheLastCarWinsTheLevelAndEachCarBlowsUpOnce) {
  auto& other = AddCar("Car1", {0, 1, 10}, false);
  auto& last = AddCar("Car2", {0, 1, 20}, true);
  AddEnemy("Bystander", {10, 0, 30});  // still alive when the level is won
  Frames(5);
  EXPECT_GT(other.transform().position().x, 0) << "cars drive at their velocity";

  // The car has been driving, so its x is read just before the shot. The sweep then runs along z
  // at that x, through a box that reaches 1 unit to each side, and ends at z 12, well short of the
  // other car at z 20.
  const float x1 = other.transform().position().x;
  SweepBullet({x1, 1, 8}, {x1, 1, 12});
  EXPECT_EQ(trace.Count("spawn", "effects/CarExplosion"), 1);
  EXPECT_GT(other.GetComponent<engine::Rigidbody>()->velocity().y, 0) << "thrown up";
  Frames(2);
  // Blowing up a car that is not the last one must leave the level open.
  EXPECT_FALSE(lm->won);

  SweepBullet({x1, 1, 8}, {x1, 1, 12});
  EXPECT_EQ(trace.Count("spawn", "effects/CarExplosion"), 1) << "a car blows up once";

  const float x2 = last.transform().position().x;
  SweepBullet({x2, 1, 18}, {x2, 1, 22});
  Frames(2);
  EXPECT_TRUE(lm->won);
  // The bystander still counts as alive, so the win came from the car and not from clearing the
  // enemies.
  EXPECT_EQ(lm->currentEnemies, 1);
}

TEST_F(CarTest, ACarHandsOverToItsTwinAtOnPlayBackAndItsBlastDoesNotLingerIntoTheReplay) {
  auto& car = AddCar("Car", {0, 1, 10}, true);
  // Never hit by the live shot; it shows that a twin is also added to an unharmed car and knows
  // that it was spared.
  auto& other = AddCar("Missed", {0, 1, 20}, false);
  car.spawnPoint = &Marker("SpawnPoint", {0, 2, 10});
  car.spawnPoint->SetParent(&car.gameObject(), true);
  Frames(1);
  const float x = car.transform().position().x;
  SweepBullet({x, 1, 8}, {x, 1, 12});
  const auto blasts = RootsNamed("CarExplosion");
  ASSERT_EQ(blasts.size(), 1u);
  // A Ref can be asked later whether the object still exists, which a plain pointer could not
  // tell.
  engine::Ref<engine::GameObject> liveBlast(blasts[0]);
  Frames(2);
  ASSERT_TRUE(lm->won);

  lm->onPlayBack.Raise();
  auto* twin = car.GetComponent<Torvex::CarControllerPlayBack>();
  ASSERT_NE(twin, nullptr);
  // The twin works from its own fields, so the live car's effect and spawn point have to be copied
  // into it at the hand-over.
  EXPECT_EQ(twin->explosionFX, car.explosionFX);
  EXPECT_EQ(twin->spawnPoint.Get(), car.spawnPoint.Get());
  EXPECT_FALSE(twin->exploded) << "whole again for the replay";
  Frames(1);
  ASSERT_TRUE(liveBlast) << "the blast is kept for the replay";
  EXPECT_FALSE(liveBlast->activeSelf()) << "the shot's blast is switched off before the replayed one";

  // Recorded per car at the hand-over: true for the car the shot blew up, false for the missed
  // one. The replay checks below depend on it, since only the first may blow up again.
  EXPECT_TRUE(twin->blownUpInShot);
  auto& whole = *other.GetComponent<Torvex::CarControllerPlayBack>();
  EXPECT_FALSE(whole.blownUpInShot);

  // The live car no longer reacts; the twin waits for the replayed bullet (a plain bullet is not it).
  SweepBullet({x, 1, 8}, {x, 1, 12});
  EXPECT_FALSE(twin->exploded);
  EXPECT_EQ(trace.Count("spawn", "effects/CarExplosion"), 1);
  engine::GameObject& replayed = Mover("ReplayedBullet", "Bullet");
  // This component is what sets the replayed bullet apart; the plain bullet swept along the same
  // path just before left the twin whole.
  replayed.AddComponent<Torvex::BulletControllerPlayBack>();
  Move(replayed, {x, 1, 8}, {x, 1, 12});
  EXPECT_TRUE(twin->exploded);
  // The trace counts each showing of the effect, also when an existing copy is switched on again,
  // so it reads 2 while only one object exists.
  EXPECT_EQ(trace.Count("spawn", "effects/CarExplosion"), 2);
  EXPECT_TRUE(liveBlast->activeSelf()) << "the replay's blast is the shot's copy shown again";
  EXPECT_EQ(RootsNamed("CarExplosion").size(), 1u) << "and no second one was built";
  // The car the shot missed stays whole in the replay, wherever the replayed bullet passes.
  const float otherX = other.transform().position().x;
  // Even the replayed bullet, which did set off the first twin, must leave this one alone.
  Move(replayed, {otherX, 1, 18}, {otherX, 1, 22});
  EXPECT_FALSE(whole.exploded);
  EXPECT_EQ(trace.Count("spawn", "effects/CarExplosion"), 2);
}

// --- marketing walls ---

TEST_F(PropsTest, AWallHitByTheBulletTopplesTheNextWallWhichShowsNoHitEffect) {
  // The return type is spelled out because a lambda would otherwise return the wall by value, and
  // the test would then work on a copy.
  auto makeWall = [&](const std::string& name, engine::Vec3 position) -> Torvex::MarketingWall& {
    engine::World::Batch batch(*world);
    engine::GameObject& wall = world->CreateObject(name);
    wall.SetTag("MarketingWall");
    wall.transform().SetPosition(position);
    // Kinematic, so the wall stands still until a hit releases it.
    wall.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.SetSize({2, 3, 0.2f});
    box.SetTrigger(true);
    auto& controller = wall.AddComponent<Torvex::MarketingWall>();
    controller.hahaFace = &world->CreateObject("Haha", &wall);
    controller.wowFace = &world->CreateObject("Wow", &wall);
    controller.wowFace->SetActive(false);
    controller.hitFX = level_test::MakeTemplate("effects/WallHit", {{"name", "WallHit"}});
    controller.pushbackForce = 3;
    return controller;
  };
  auto& first = makeWall("Wall1", {0, 1.5f, 10});
  auto& second = makeWall("Wall2", {0, 1.5f, 14});
  auto& enemy = AddEnemy("Under", {0, 0, 17});
  Frames(1);

  // Ends at z 11, while the second wall's box begins at 13.9, so the bullet itself never touches
  // that wall.
  SweepBullet({0, 1.5f, 8}, {0, 1.5f, 11});
  // The flag is read by its name through the component's reflected fields.
  EXPECT_TRUE(engine::InspectComponent(first, "hit").get<bool>());
  EXPECT_FALSE(first.GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_FALSE(first.hahaFace->activeSelf());
  EXPECT_TRUE(first.wowFace->activeSelf());
  EXPECT_EQ(trace.Count("spawn", "effects/WallHit"), 1);

  // The falling wall reaches the second (moved by hand: no gravity in these tests).
  first.GetComponent<engine::Rigidbody>()->SetKinematic(true);
  // Carries the first wall into the second, which must now count as hit and change its face just
  // as if the bullet had reached it.
  Move(first.gameObject(), {0, 1.5f, 11}, {0, 1.5f, 14});
  EXPECT_TRUE(engine::InspectComponent(second, "hit").get<bool>());
  EXPECT_TRUE(second.wowFace->activeSelf());
  EXPECT_EQ(trace.Count("spawn", "effects/WallHit"), 1) << "no hit effect: not the bullet";

  // Held kinematic again so that the test's own Move carries it to the enemy at z 17.
  second.GetComponent<engine::Rigidbody>()->SetKinematic(true);
  Move(second.gameObject(), {0, 1.5f, 14}, {0, 1.5f, 17});
  EXPECT_TRUE(enemy.dead) << "the wall kills what it lands on";
}

// --- switches ---

TEST_F(PropsTest, AHingeSwitchReleasesTheHingedPartAndBoostsBothBodies) {
  engine::GameObject& hinge = world->CreateObject("Hinge");
  auto& hingeRb = hinge.AddComponent<engine::Rigidbody>();
  hingeRb.SetKinematic(true);
  // Each of the two bodies gets its own IgnoreSlowMo, whose rb points at the body on the same
  // object.
  auto& hingeBoost = hinge.AddComponent<Torvex::IgnoreSlowMo>();
  hingeBoost.rb = &hingeRb;
  engine::GameObject& load = world->CreateObject("Load");
  auto& loadRb = load.AddComponent<engine::Rigidbody>();
  load.AddComponent<Torvex::IgnoreSlowMo>().rb = &loadRb;
  auto& button = AddProp<Torvex::HingeJointSwitch>("Switch", {0, 1.5f, 10});
  button.hingeJointRb = &hingeRb;
  button.crateRb = &loadRb;
  Frames(1);
  SweepBullet({0, 1.5f, 8}, {0, 1.5f, 12});
  // The hinge began kinematic, so this can only have been changed by the switch.
  EXPECT_FALSE(hingeRb.isKinematic());
  EXPECT_TRUE(button.released);
}

TEST_F(PropsTest, AShootableSwitchBurstsOnceAndItsTwinBurstsAgainInTheKillCam) {
  auto& button = AddProp<Torvex::SwitchDestroyHandler>("Switch", {0, 1.5f, 10});
  button.fx = level_test::MakeTemplate("effects/SwitchBurst", {{"name", "SwitchBurst"}});
  button.crosshair = &Marker("Crosshair", {0, 1.5f, 9});
  Frames(1);
  SweepBullet({0, 1.5f, 8}, {0, 1.5f, 12});
  EXPECT_EQ(trace.Count("spawn", "effects/SwitchBurst"), 1);
  EXPECT_FALSE(button.crosshair->activeSelf());
  // The burst switch is hidden and made untouchable but not destroyed: its object must survive to
  // carry the twin and be shown again for the replay.
  EXPECT_FALSE(button.GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(button.GetComponent<engine::Collider>()->enabled());

  lm->onPlayBack.Raise();
  Frames(1);
  ASSERT_NE(button.GetComponent<Torvex::SwitchPlayBack>(), nullptr);
  EXPECT_TRUE(button.GetComponent<engine::MeshRenderer>()->enabled()) << "whole again for the replay";
  // Unlike the car's twin, this one also reacts to the plain bullet.
  SweepBullet({0, 1.5f, 8}, {0, 1.5f, 12});
  // A count of 3 would mean that the live handler had answered the second hit as well.
  EXPECT_EQ(trace.Count("spawn", "effects/SwitchBurst"), 2) << "burst again by the twin only";
}

// --- breakable windows ---

TEST_F(PropsTest, AWindowShattersOnceInPlayAndItsReplayPaneShattersAgainInTheKillCam) {
  // The fixture's SetUp does not register these types, so it is done here before the first
  // BreakableGlass is added.
  engine::RegisterDestructionTypes();
  auto pane = [&](const std::string& name, bool active) -> engine::BreakableGlass& {
    engine::World::Batch batch(*world);
    engine::GameObject& object = world->CreateObject(name);
    object.transform().SetPosition({0, 1.5f, 10});
    object.transform().SetLocalScale({2, 2, 0.05f});
    object.AddComponent<engine::MeshRenderer>();
    object.AddComponent<engine::BoxCollider>().SetTrigger(true);
    // Set before the glass is added, so the replay pane's BreakableGlass joins an object that is
    // already inactive.
    object.SetActive(active);
    return object.AddComponent<engine::BreakableGlass>();
  };
  engine::BreakableGlass& live = pane("NormalWindow", true);
  engine::BreakableGlass& replay = pane("ReplayWindow", false);
  auto& window = world->CreateObject("Window").AddComponent<Torvex::BreakableWindowController>();
  window.normalWindow = &live.gameObject();
  window.replayWindow = &replay.gameObject();
  Frames(1);

  SweepBullet({0, 1.5f, 8}, {0, 1.5f, 12});
  EXPECT_TRUE(live.shattered);
  // Both panes stand in the same place and the bullet crosses both, but the replay pane is
  // inactive and must stay intact for the kill cam.
  EXPECT_FALSE(replay.shattered);

  lm->onPlayBack.Raise();
  // The panes change places at the event itself, before another frame runs, so the broken one is
  // already gone when the replay starts.
  EXPECT_FALSE(live.gameObject().activeSelf());
  EXPECT_TRUE(replay.gameObject().activeSelf());
  Frames(1);
  SweepBullet({0, 1.5f, 8}, {0, 1.5f, 12});
  EXPECT_TRUE(replay.shattered) << "the replayed bullet shatters the glass again";
}

// --- hand-over to the twins ---

TEST_F(PropsTest, EachPropHandsOverToItsTwinAtOnPlayBackAndStopsReactingItself) {
  // The three props stand 5 units apart along x, so the golden bullet flying at x 0 meets only the
  // barrel.
  auto& barrel = AddProp<Torvex::BarrelController>("Barrel", {0, 1, 10});
  engine::GameObject& model = world->CreateObject("Model", &barrel.gameObject());
  barrel.model = &model;
  barrel.explosionFX = &Explosion(nullptr, 1, 1);
  auto& crate = AddProp<Torvex::CrateController>("Crate", {5, 1, 10});
  crate.pushbackForce = 7;
  auto& wall = AddProp<Torvex::MarketingWall>("Wall", {-5, 1, 10}, {1, 1, 1}, "MarketingWall");
  wall.pushbackForce = 2;
  Frames(1);
  Move(GoldenBullet(barrel.gameObject()), {0, 1, 8}, {0, 1, 10});
  ASSERT_TRUE(barrel.exploded);

  // The win is set by hand instead of being played out, before the event that starts the replay.
  lm->won = true;
  lm->onPlayBack.Raise();
  EXPECT_TRUE(model.activeSelf()) << "the barrel stands again for the replay";
  EXPECT_TRUE(barrel.GetComponent<engine::Collider>()->enabled());
  ASSERT_NE(barrel.GetComponent<Torvex::BarrelControllerPlayBack>(), nullptr);
  EXPECT_EQ(barrel.GetComponent<Torvex::BarrelControllerPlayBack>()->explosionFX.Get(),
            barrel.explosionFX.Get());
  ASSERT_NE(crate.GetComponent<Torvex::CrateControllerPlayBack>(), nullptr);
  // The crate's 7 and the wall's 2 were set on the live props, so finding them on the twins shows
  // that the values were carried over.
  EXPECT_EQ(crate.GetComponent<Torvex::CrateControllerPlayBack>()->pushbackForce, 7);
  ASSERT_NE(wall.GetComponent<Torvex::MarketingWallPlayback>(), nullptr);
  EXPECT_EQ(wall.GetComponent<Torvex::MarketingWallPlayback>()->pushbackForce, 2);

  // The live crate no longer kills: its twin kills the enemies' twins only.
  auto& enemy = AddEnemy("Enemy", {5, 0, 10});
  Frames(2);
  EXPECT_FALSE(enemy.dead);
}

// --- small helpers ---

TEST_F(PropsTest, DestroyOnShootGoesWithTheNormalShotAndWithTheGoldenGun) {
  // Each pass makes its own hint and ends by checking that none is left, so the golden pass starts
  // without a leftover from the normal one.
  for (bool golden : {false, true}) {
    SCOPED_TRACE(golden);
    engine::GameObject& hint = Marker("Hint", {0, 0, 0});
    hint.AddComponent<Torvex::DestroyOnShoot>();
    Frames(1);
    if (golden) {
      lm->OnGoldenBulletShot();
    } else {
      lm->OnBulletShot();
    }
    Frames(1);
    EXPECT_TRUE(RootsNamed("Hint").empty());
  }
}

TEST_F(PropsTest, FigureEightRunsAtTheSameRealPaceWhateverTheTimeScale) {
  // One horizontal cycle every π seconds of real time: after π/2 real seconds x is at −size.
  for (float scale : {1.0f, 0.5f, 0.12f}) {
    // PointAt is given scaled time and has to divide the scale out again: at 0.12 it receives
    // about 0.188 seconds, which is the same 1.571 real seconds as at scale 1.
    const double scaled = 1.5707963 * scale;  // π/2 real seconds
    const engine::Vec3 p = Torvex::FigureEightMotion::PointAt(2, scaled, scale);
    EXPECT_NEAR(p.x, -2, 1e-4f) << scale;
    EXPECT_NEAR(p.y, 0, 1e-4f) << scale;
  }
  // π/8 real seconds is a quarter of the vertical cycle, which runs twice as fast as the
  // horizontal one, so y is at its peak of half the size.
  EXPECT_NEAR(Torvex::FigureEightMotion::PointAt(2, 0.3926991, 1).y, 1, 1e-4f);  // sin(π/2) × 0.5 × 2
}

TEST(QuickMathsTest, AnglesAndVectorsOnThePlane) {
  namespace QM = Torvex::QuickMaths;
  struct Case {
    float degrees, x, y;
  } cases[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {-90, 0, -1}, {45, 0.70710678f, 0.70710678f}};
  // Each case is checked both ways: the angle gives the vector, and the vector must give back the
  // same angle, with −90 staying negative instead of becoming 270.
  for (const Case& c : cases) {
    const engine::Vec2 v = QM::AngleToVector(c.degrees);
    EXPECT_NEAR(v.x, c.x, 1e-5f) << c.degrees;
    EXPECT_NEAR(v.y, c.y, 1e-5f) << c.degrees;
    EXPECT_NEAR(QM::VectorToAngle(c.x, c.y), c.degrees == 180 ? 180 : c.degrees, 1e-4f);
  }
  // The difference is (3, 4, −8); z is dropped and the rest divided by its length 5, which gives
  // (0.6, 0.8, 0).
  EXPECT_EQ(QM::VectorToPlayer({1, 1, 5}, {4, 5, -3}), (engine::Vec3{0.6f, 0.8f, 0}));
  // The points differ only in z, so the length on the plane is 0; the result must be the zero
  // vector and not a division by zero.
  EXPECT_EQ(QM::VectorToPlayer({1, 1, 5}, {1, 1, 9}), (engine::Vec3{})) << "same point on the plane";
  // From (1, 1) to (0, 2) the step is (−1, 1), up and to the left, hence 135 degrees; the z of 7
  // plays no part.
  EXPECT_NEAR(QM::SourceToTargetAngle({1, 1, 0}, {0, 2, 7}), 135, 1e-4f);
}

}  // namespace
