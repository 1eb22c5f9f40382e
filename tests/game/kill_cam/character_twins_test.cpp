// The characters' twins on their own: the enemy twin's start, walk animation, single death and
// popups; the civilian twin's walk animation and board; the material swapper's 2.5-unit rule.
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "game/world/civilian_controller_playback.h"
#include "game/world/enemy_material_swapper_playback.h"
#include "game/world/explosion_controller.h"
#include "tests/game/kill_cam/kill_cam_test_support.h"

namespace {

using kill_cam_test::KillCamTest;
using Torvex::CivilianControllerPlayback;
using Torvex::EnemyControllerPlayBack;
using Torvex::SaveManager;

// --- the enemy's twin ---

TEST_F(KillCamTest, AnEnemyTwinStartsAliveAndStandingWithItsHeadHittableAgain) {
  auto& twin = AddEnemyTwin("Enemy", {0, 0, 5});
  const world_test::Character& parts = Last();
  // As the live hand-over leaves it: the ragdoll switch-off has disabled the head with the limbs.
  parts.headCol->SetEnabled(false);
  twin.audioSource->SetEnabled(false);
  parts.hipsRb->SetKinematic(false);
  // The changes above have to be in place before this frame, because the twin's start runs in it:
  // the head collider and the audio source come back on and the hips turn kinematic again.
  Frames(1);
  EXPECT_EQ(twin.ragdoll.Get(), parts.ragdoll);
  EXPECT_EQ(twin.anim.Get(), parts.anim);
  EXPECT_EQ(twin.allCols.size(), 3u);  // main, hips, head
  EXPECT_TRUE(parts.headCol->enabled());
  EXPECT_FALSE(parts.hipsCol->enabled()) << "the other limbs stay off";
  EXPECT_TRUE(parts.hipsRb->isKinematic());
  EXPECT_TRUE(twin.audioSource->enabled());
  // The start position is taken as the last position, so a twin that has not moved yet does not
  // count as walking in its first frame.
  EXPECT_EQ(twin.lastPos, (engine::Vec3{0, 0, 5}));
  EXPECT_FALSE(twin.dead);
}

TEST_F(KillCamTest, AnEnemyTwinAnimatesItsReplayedWalkUntilItDies) {
  struct Case {
    bool run;
    float moving;
  };
  // Both cases build their twin at the same spot in the same world. Last() then gives the parts of
  // the twin just added, so the second pass reads its own animator and not that of the first, dead
  // twin.
  for (const Case c : {Case{true, 3.0f}, Case{false, 1.5f}}) {
    SCOPED_TRACE(c.run ? "run" : "walk");
    auto& twin = AddEnemyTwin("Walker", {0, 0, 5});
    twin.run = c.run;
    Last().mainRb->SetDrivenByTransform(true);  // the replay moves it, not the simulation
    engine::Animator& anim = *Last().anim;
    Frames(1);
    EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 0);  // standing where it started

    twin.transform().SetPosition({0, 0, 5.1f});
    Frames(1);
    EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), c.moving);
    EXPECT_EQ(twin.lastPos, (engine::Vec3{0, 0, 5.1f}));
    Frames(1);
    EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), c.moving)
        << "one still frame is a quantised pose, not a stop";
    // The still frame just checked has already used up part of the rest time, so waiting the bare
    // constant is enough to pass the limit.
    RealSeconds(Torvex::kReplayStillSecondsBeforeRest);
    EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 0);

    // Sets the twin walking again, so that it dies with a non-zero MoveSpeed and a last position
    // of z 5.2.
    twin.transform().SetPosition({0, 0, 5.2f});
    Frames(1);
    twin.Die({0, 0, 1}, 10);
    // The replay may go on moving a dead twin's object. If the twin still reacted to that, lastPos
    // would follow to 5.3 within the next two frames.
    twin.transform().SetPosition({0, 0, 5.3f});
    Frames(2);
    EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), c.moving) << "a dead twin no longer drives its walk";
    EXPECT_EQ(twin.lastPos, (engine::Vec3{0, 0, 5.2f}));
  }
}

TEST_F(KillCamTest, ASlowWalkersQuantisedReplayNeverFlickersToAStop) {
  auto& twin = AddEnemyTwin("SlowWalker", {0, 0, 5});
  Last().mainRb->SetDrivenByTransform(true);
  engine::Animator& anim = *Last().anim;
  Frames(1);
  // The recorded pose moves on only every third frame, as a slow walker's quantised positions do.
  for (int frame = 1; frame <= 60; ++frame) {
    // Frame 3 moves it to z 5.03, frame 6 to 5.06, and so on up to 5.60 at frame 60. Two still
    // frames lie between moves, which is too short a pause to count as a stop.
    if (frame % 3 == 0) twin.transform().SetPosition({0, 0, 5 + 0.01f * static_cast<float>(frame)});
    Frames(1);
    // Frames 1 and 2 come before the first move, when the twin still stands at its start, so the
    // check begins with frame 3.
    if (frame >= 3) {
      ASSERT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 1.5f) << "frame " << frame;
    }
  }
}

TEST_F(KillCamTest, ASurfingTwinNeverSetsItsWalkAndDropsItsBoardWhereItDies) {
  auto& twin = AddEnemyTwin("Surfer", {0, 0, 5});
  twin.isSurfing = true;
  engine::GameObject& boardParent = world->CreateObject("Feet", Last().root);
  engine::GameObject& board = world->CreateObject("Board");
  // An odd place away from the twin, so that a local position of zero after attaching can only
  // come from the board being snapped to its parent.
  board.transform().SetPosition({7, 7, 7});
  twin.surfboardRef = &board;
  twin.surfboardParentRef = &boardParent;
  twin.AttachSurfboard();
  EXPECT_EQ(board.parent(), &boardParent);
  EXPECT_EQ(board.transform().localPosition(), (engine::Vec3{}));
  Frames(1);
  // A real step, which would set MoveSpeed on a twin that walks. Asking whether the parameter
  // exists is stricter than reading 0, since a written 0 would fail too.
  twin.transform().SetPosition({1, 0, 5});
  Frames(1);
  EXPECT_FALSE(Last().anim->HasParameter("MoveSpeed"));

  twin.Die({0, 0, 1}, 10);
  EXPECT_EQ(board.parent(), nullptr);
  // The board is let go with its world position kept: the twin had moved to x 1, so the board lies
  // at {1, 0, 5} and not back at {7, 7, 7} or at the origin.
  EXPECT_EQ(board.transform().position(), (engine::Vec3{1, 0, 5}));
}

TEST_F(KillCamTest, AnEnemyTwinDiesOnceAsARagdollWithTheReplayGruntAndNoScore) {
  SaveManager::SetSoundOn(1);
  // Blood is switched on so that its absence below is due to the twin and not to the player's
  // setting.
  SaveManager::SetBloodOn(1);
  auto& missions = AddMissions();
  auto& twin = AddEnemyTwin("Enemy", {0, 0, 5});
  const world_test::Character& parts = Last();
  Frames(1);
  // Puts the animator under playback, as in a replay, so that the death has something to end
  // before the ragdoll takes over.
  parts.anim->StartPlayback();
  // Counted beforehand because the trace may already hold haptics; the two calls to Die together
  // may add one.
  const std::size_t haptics = trace.Of("haptic").size();

  twin.Die({0, 0, 1}, 10);
  // The push goes along x while the first went along z. Had it been applied, the hips would gain x
  // velocity, and a second grunt and haptic would show in the counts below.
  twin.Die({1, 0, 0}, 50);  // a second killer: harmless
  EXPECT_TRUE(twin.dead);
  EXPECT_FALSE(parts.anim->isInPlayback());
  EXPECT_FALSE(parts.mainCol->enabled());
  EXPECT_TRUE(parts.hipsCol->enabled());
  EXPECT_FALSE(parts.hipsRb->isKinematic());
  // The velocity is read after a frame, once the push has gone through the physics step.
  Frames(1);
  EXPECT_GT(parts.hipsRb->velocity().z, 0);
  EXPECT_NEAR(parts.hipsRb->velocity().x, 0, 1e-4);
  EXPECT_EQ(Sounds("audio/replay_grunt.wav"), 1);
  EXPECT_EQ(trace.Of("haptic").size(), haptics + 1);
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 0);
  EXPECT_TRUE(missions.events.empty());
  EXPECT_TRUE(RootsNamed("Blood").empty());
  EXPECT_EQ(lm->currentEnemies, 0);
}

TEST_F(KillCamTest, AnEnemyTwinWithTheSoundOffDiesSilently) {
  SaveManager::SetSoundOn(0);
  auto& twin = AddEnemyTwin("Enemy", {0, 0, 5});
  Frames(1);
  twin.Die({0, 0, 1}, 10);
  EXPECT_TRUE(twin.dead);
  // The sound setting decides whether the grunt is played, not whether its clip is chosen, so the
  // clip is still set here.
  EXPECT_EQ(twin.audioSource->clip, twin.replayGrunt);
  EXPECT_EQ(Sounds("audio/replay_grunt.wav"), 0);
}

TEST_F(KillCamTest, TheTwinsPopupsShowTheLiveCoinsAndNoneAfterDeath) {
  auto& twin = AddEnemyTwin("Enemy", {0, 0, 5});
  Frames(1);
  twin.BodyShot();
  twin.HeadShot();
  const auto popups = RootsNamed("KillPopup");
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(TextOf(*popups[0], 0), "BODYSHOT!");
  EXPECT_EQ(TextOf(*popups[0], 1), "+10");
  EXPECT_EQ(TextOf(*popups[1], 0), "HEADSHOT!");
  EXPECT_EQ(TextOf(*popups[1], 1), "+20");
  // The popup point sits 2.2 above the character's root, so a twin at {0, 0, 5} shows its popup at
  // {0, 2.2, 5}.
  EXPECT_EQ(popups[1]->transform().position(), (engine::Vec3{0, 2.2f, 5}));
  // The +10 and +20 are display text; the coins of the level stay untouched.
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 0);

  twin.Die({0, 0, 1}, 1);
  // Still two popups afterwards: the shot on a dead twin adds none.
  twin.HeadShot();
  EXPECT_EQ(RootsNamed("KillPopup").size(), 2u);
}

// --- the civilian's twin ---

TEST_F(KillCamTest, ACivilianTwinAnimatesFromTheOriginAndPutsItsBoardBack) {
  engine::GameObject& civilian = world->CreateObject("Civilian");
  // Placed off the origin on purpose. This twin's last position starts at zero, so the first frame
  // sees a step of 3 units and sets the running speed although nothing moved; the enemy's twin
  // starts from its own position instead.
  civilian.transform().SetPosition({3, 0, 0});
  engine::Animator& anim = civilian.AddComponent<engine::Animator>();
  auto& twin = civilian.AddComponent<CivilianControllerPlayback>();
  twin.run = true;
  EXPECT_EQ(twin.anim.Get(), &anim);
  Frames(1);
  EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 3) << "the first test compares with the origin";
  // The first frame counted as movement, so no still time has built up yet; the extra frame
  // carries the wait past the limit.
  RealSeconds(Torvex::kReplayStillSecondsBeforeRest + level_test::kFrame);
  EXPECT_FLOAT_EQ(anim.GetFloat("MoveSpeed"), 0);

  engine::GameObject& surfer = world->CreateObject("Surfer");
  engine::Animator& surferAnim = surfer.AddComponent<engine::Animator>();
  auto& surfing = surfer.AddComponent<CivilianControllerPlayback>();
  surfing.isSurfing = true;
  engine::GameObject& feet = world->CreateObject("Feet", &surfer);
  engine::GameObject& board = world->CreateObject("Board");
  board.transform().SetPosition({4, 0, 4});
  // Turned by 90 degrees so that the identity rotation below shows that attaching resets the
  // rotation as well as the position.
  board.transform().SetRotation(engine::Quat::Euler(0, 90, 0));
  surfing.surfboardRef = &board;
  surfing.surfboardParentRef = &feet;
  surfing.AttachSurfboard();
  EXPECT_EQ(board.parent(), &feet);
  EXPECT_EQ(board.transform().localPosition(), (engine::Vec3{}));
  EXPECT_EQ(board.transform().localRotation(), engine::Quat::Identity());
  // The surfer stood at the origin, which this twin would take for standing still, so it needs a
  // real step to show that surfing leaves MoveSpeed alone.
  surfer.transform().SetPosition({1, 0, 0});
  Frames(1);
  EXPECT_FALSE(surferAnim.HasParameter("MoveSpeed"));
}

// --- the material swapper's twin ---

class MaterialSwapperTwinTest : public KillCamTest {
 protected:
  void SetUp() override {
    KillCamTest::SetUp();
    // The tests compare materials by pointer, so the two looks must be separate objects; the names
    // merely help to tell them apart.
    alive = std::make_shared<engine::Material>();
    alive->name = "Enemy";
    deadLook = std::make_shared<engine::Material>();
    deadLook->name = "EnemyDead";
  }
  // A character at `origin` whose live death left it with its dead look.
  Torvex::EnemyMaterialSwapperPlayback& AddSwapper(engine::Vec3 origin) {
    engine::GameObject& enemy = world->CreateObject("Enemy");
    enemy.transform().SetPosition(origin);
    auto& renderer = enemy.AddComponent<engine::MeshRenderer>();
    // Starting from the dead look makes the return to the living one visible; the swapper does
    // that in its first frame, after the fields below are set.
    renderer.SetSharedMaterial(deadLook);
    auto& swapper = enemy.AddComponent<Torvex::EnemyMaterialSwapperPlayback>();
    swapper.renderer = &renderer;
    swapper.originalMat = alive;
    swapper.deathMat = deadLook;
    return swapper;
  }
  // A tiny collider at `position`.
  engine::GameObject& Thing(const std::string& name, engine::Vec3 position) {
    engine::GameObject& object = world->CreateObject(name);
    object.transform().SetPosition(position);
    // The radius is kept tiny so that the distance to the collider's surface is nearly that to its
    // centre: 2.45 becomes 2.44 and 2.6 becomes 2.59, still on either side of 2.5.
    object.AddComponent<engine::SphereCollider>().SetRadius(0.01f);
    return object;
  }

  std::shared_ptr<engine::Material> alive;
  std::shared_ptr<engine::Material> deadLook;
};

TEST_F(MaterialSwapperTwinTest, TheDeadLookComesWithinTwoAndAHalfUnitsOfTheBulletOrAnExplosion) {
  struct Case {
    const char* what;
    float distance;
    bool dead;
  };
  // The distances lie just inside and just outside 2.5. The rock is well inside at 1.0, so it
  // shows that nearness alone does not turn a character.
  const Case cases[] = {{"Bullet", 2.6f, false},
                        {"Bullet", 2.45f, true},
                        {"Explosion", 2.6f, false},
                        {"Explosion", 2.45f, true},
                        {"Rock", 1.0f, false}};
  std::vector<Torvex::EnemyMaterialSwapperPlayback*> swappers;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The characters stand 100 units apart along z, so the object beside one is far out of range
    // of the others.
    swappers.push_back(&AddSwapper({0, 0, 100.0f * static_cast<float>(i)}));
  }
  // The living look has to be checked before any object is placed, or a near one could already
  // have turned its character.
  Frames(1);
  for (auto* swapper : swappers) {
    EXPECT_EQ(swapper->renderer->sharedMaterial(), alive) << "the replay starts with the living look";
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Beside the character, not on it: a bullet that misses still turns it.
    engine::GameObject& other = Thing(c.what, {c.distance, 0, 100.0f * static_cast<float>(i)});
    // The bullet is marked by its tag and the explosion by its component; the rock gets neither.
    if (std::string(c.what) == "Bullet") other.SetTag("Bullet");
    if (std::string(c.what) == "Explosion") other.AddComponent<Torvex::ExplosionController>();
  }
  Frames(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].what) + " at " + std::to_string(cases[i].distance));
    EXPECT_EQ(swappers[i]->hit, cases[i].dead);
    EXPECT_EQ(swappers[i]->renderer->sharedMaterial(), cases[i].dead ? deadLook : alive);
  }
}

TEST_F(MaterialSwapperTwinTest, TheDeadLookStaysOnceTheBulletHasPassed) {
  auto& swapper = AddSwapper({0, 0, 0});
  Frames(1);
  engine::GameObject& bullet = Thing("Bullet", {1, 0, 0});
  bullet.SetTag("Bullet");
  Frames(1);
  // Far outside the 2.5 units. The hit is kept once set, so the two frames that follow must not
  // bring the living look back.
  bullet.transform().SetPosition({50, 0, 0});
  Frames(2);
  EXPECT_TRUE(swapper.hit);
  EXPECT_EQ(swapper.renderer->sharedMaterial(), deadLook);
}

TEST_F(MaterialSwapperTwinTest, TheDeadLookComesWhenTheBulletArrivesOrIsSwitchedOnNearby) {
  auto& nearArrival = AddSwapper({0, 0, 0});
  auto& nearSwitch = AddSwapper({0, 0, 100});
  // Halfway between the two characters, 50 units from each, so it can turn neither until it is
  // moved.
  engine::GameObject& flying = Thing("Bullet", {0, 0, 50});
  flying.SetTag("Bullet");
  engine::GameObject& parked = Thing("Bullet", {1, 0, 100});
  parked.SetTag("Bullet");
  parked.GetComponent<engine::SphereCollider>()->SetEnabled(false);
  // Both bullets have been in the world for two frames before they change, so the swapper must
  // notice a later arrival or switch-on, not just a newly created object.
  Frames(2);
  EXPECT_FALSE(nearArrival.hit);
  EXPECT_FALSE(nearSwitch.hit) << "a bullet whose collider is off turns nobody";
  // One unit above the first character, while the parked bullet already lies one unit beside the
  // second and lacks just its collider.
  flying.transform().SetPosition({0, 1, 0});
  parked.GetComponent<engine::SphereCollider>()->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(nearArrival.hit);
  EXPECT_TRUE(nearSwitch.hit);
}

}  // namespace
