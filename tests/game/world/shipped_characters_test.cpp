// The characters as the game ships them (content/templates/characters/): a person drawn by the limbs
// of its ragdoll (loaded meshes, the face on the head's) and skin-coloured hands — a red top for enemies, a
// blue one for civilians, skin on the head, the scheme's trousers on hips and legs — who falls limb by limb
// at death, takes the dead look on every limb, and falls the same way again in the kill-cam, posed from the
// recording; standing characters and the shipped hanging crate sleep until they are hit.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/material.h"
#include "engine/media/media_resources.h"
#include "engine/media/media_types.h"
#include "engine/media/mesh_renderer.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/replay/replay_object.h"
#include "engine/replay/replay_recorder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_types.h"
#include "game/world/enemy_controller.h"
#include "game/world/enemy_controller_playback.h"
#include "game/world/enemy_material_swapper_playback.h"
#include "game/world/kill_cam_types.h"
#include "game/world/level_kinds_types.h"
#include "tests/game/world/world_test_support.h"

namespace {

using engine::Vec3;

constexpr std::array<const char*, 11> kLimbs = {
    "Hips",         "Spine",     "Head",     "LeftUpperArm", "LeftForearm", "RightUpperArm",
    "RightForearm", "LeftThigh", "LeftShin", "RightThigh",   "RightShin"};
constexpr std::size_t kHead = 2;

using LimbPositions = std::array<Vec3, kLimbs.size()>;

class ShippedCharactersTest : public world_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::RegisterPhysicsTypes();
    engine::RegisterMediaTypes();
    engine::RegisterUiTypes();
    engine::RegisterReplayTypes();
    engine::RegisterMediaResourceLoaders();
    Torvex::RegisterKillCamTypes();
    world->AddModule(
        std::make_unique<engine::SceneManager>(*world, std::filesystem::path(TORVEX_SOURCE_DIR) / "content"));
    // The shipped characters stand on the shipped ground and fall under gravity.
    engine::PhysicsWorld::Of(*world).SetGravity({0, -9.81f, 0});
    AddLevel();
    engine::Instantiate(*world, *engine::LoadResource<engine::Template>("props/Ground"));
  }

  // A character template placed as the levels place it: facing the player at the origin.
  engine::GameObject& Place(const std::string& path, Vec3 position) {
    return engine::Instantiate(*world, *engine::LoadResource<engine::Template>(path), position,
                               engine::Quat::Euler(0, 180, 0));
  }
  static std::shared_ptr<engine::Material> Material(const std::string& path) {
    return engine::LoadResource<engine::Material>(path);
  }
  // The visible part of a limb.
  static engine::MeshRenderer* LimbModel(const engine::GameObject& character, const char* limb) {
    engine::GameObject* model = character.FindChild(std::string("Body/") + limb + "/Model");
    return model != nullptr ? model->GetComponent<engine::MeshRenderer>() : nullptr;
  }
  // The hands drawn on the forearms.
  static std::array<engine::MeshRenderer*, 2> Hands(const engine::GameObject& character) {
    std::array<engine::MeshRenderer*, 2> out{};
    std::size_t i = 0;
    for (const char* forearm : {"Body/LeftForearm/Hand", "Body/RightForearm/Hand"}) {
      engine::GameObject* hand = character.FindChild(forearm);
      out[i++] = hand != nullptr ? hand->GetComponent<engine::MeshRenderer>() : nullptr;
    }
    return out;
  }
  static LimbPositions PositionsOf(const engine::GameObject& character) {
    LimbPositions out{};
    for (std::size_t i = 0; i < kLimbs.size(); ++i)
      out[i] = LimbModel(character, kLimbs[i])->transform().position();
    return out;
  }
  static float LargestGap(const LimbPositions& a, const LimbPositions& b) {
    float gap = 0;
    for (std::size_t i = 0; i < a.size(); ++i) gap = std::max(gap, (a[i] - b[i]).Length());
    return gap;
  }
};

TEST_F(ShippedCharactersTest, AStandingCharacterIsDrawnByItsLimbsInItsColour) {
  const struct {
    const char* tmpl;
    const char* top;    // torso and arms
    const char* pants;  // hips and legs
  } cases[] = {{"characters/Enemy", "materials/enemy.json", "materials/enemy_pants.json"},
               {"characters/Civilian", "materials/civilian.json", "materials/civilian_pants.json"}};
  const auto partOf = [](std::string_view limb) {
    if (limb == "Head") return 0;
    if (limb == "Spine" || limb.find("Arm") != std::string_view::npos) return 1;
    return limb.find("arm") != std::string_view::npos ? 1 : 2;  // forearms wear the top too
  };
  float x = -3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpl);
    engine::GameObject& character = Place(c.tmpl, {x += 3, 0, 8});
    Frames(10);
    const std::shared_ptr<engine::Material> looks[3] = {Material("materials/skin.json"), Material(c.top),
                                                        Material(c.pants)};

    // Only the limbs (loaded meshes) and the hands are drawn: no stand-in model stays on the root.
    std::set<engine::MeshRenderer*> limbModels;
    for (const char* limb : kLimbs) {
      engine::MeshRenderer* model = LimbModel(character, limb);
      ASSERT_NE(model, nullptr) << limb;
      EXPECT_TRUE(model->isVisible()) << limb;
      EXPECT_EQ(model->sharedMaterial(), looks[partOf(limb)]) << limb;
      ASSERT_NE(model->meshAsset, nullptr) << limb << " is drawn with a primitive";
      limbModels.insert(model);
    }
    // The face is part of the head's mesh: its front looks at the player.
    EXPECT_LT(LimbModel(character, "Head")->transform().forward().z, -0.9f);
    for (const char* side : {"Left", "Right"}) {
      const std::string forearm = std::string("Body/") + side + "Forearm";
      engine::GameObject* hand = character.FindChild(forearm + "/Hand");
      ASSERT_NE(hand, nullptr) << side;
      auto* renderer = hand->GetComponent<engine::MeshRenderer>();
      ASSERT_NE(renderer, nullptr) << side;
      EXPECT_EQ(renderer->sharedMaterial(), looks[0]) << side << " hand wears skin";
      // At the end of the hanging forearm, below its middle.
      EXPECT_LT(hand->transform().position().y, character.FindChild(forearm)->transform().position().y - 0.1f)
          << side;
      limbModels.insert(renderer);
    }
    const auto drawn = character.GetComponentsInChildren<engine::MeshRenderer>();
    EXPECT_EQ(std::set<engine::MeshRenderer*>(drawn.begin(), drawn.end()), limbModels);

    // A person standing on the ground, arms at the sides: head over torso over hips over legs.
    const engine::Transform& root = character.transform();
    const auto local = [&](const char* limb) {
      return root.InverseTransformPoint(LimbModel(character, limb)->transform().position());
    };
    EXPECT_GT(local("Head").y, local("Spine").y);
    EXPECT_GT(local("Spine").y, local("Hips").y);
    EXPECT_GT(local("Hips").y, local("LeftThigh").y);
    EXPECT_GT(local("LeftThigh").y, local("LeftShin").y);
    EXPECT_NEAR(local("LeftShin").y, local("RightShin").y, 1e-3f);
    EXPECT_LT(local("LeftShin").y, 0.4f);
    EXPECT_NEAR(local("Head").y, 1.62f, 0.05f);
    for (const char* side : {"Left", "Right"}) {
      const Vec3 upper = local((std::string(side) + "UpperArm").c_str());
      const Vec3 fore = local((std::string(side) + "Forearm").c_str());
      EXPECT_GT(upper.y, fore.y) << side << " arm hangs down";
      EXPECT_NEAR(upper.x, fore.x, 1e-3f) << side;
      EXPECT_GT(std::abs(upper.x), 0.18f) << side << " arm beside the torso";
    }
  }

  // Enemies read red, civilians blue, the player neither.
  const engine::Color enemy = Material("materials/enemy.json")->color;
  const engine::Color civilian = Material("materials/civilian.json")->color;
  const engine::Color player = Material("materials/player.json")->color;
  EXPECT_GT(enemy.r, std::max(enemy.g, enemy.b) + 0.4f);
  EXPECT_GT(civilian.b, std::max(civilian.r, civilian.g) + 0.4f);
  EXPECT_FALSE(player.r > std::max(player.g, player.b) || player.b > std::max(player.r, player.g));
}

// A standing enemy sleeps from its first step, so a standing horde costs nothing before the shot;
// the hit wakes it and it falls limb by limb.
TEST_F(ShippedCharactersTest, AStandingEnemySleepsUntilItIsHitAndThenFalls) {
  engine::GameObject& enemyObject = Place("characters/Enemy", {0, 0, 8});
  auto* enemy = enemyObject.GetComponent<Torvex::EnemyController>();
  auto* body = enemyObject.GetComponent<engine::Rigidbody>();
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(body, nullptr);
  Frames(3);
  EXPECT_TRUE(body->IsSleeping());
  const LimbPositions standing = PositionsOf(enemyObject);
  Frames(30);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_LT(LargestGap(PositionsOf(enemyObject), standing), 1e-4f) << "standing exactly where placed";

  enemy->Die({0, 0, 1}, 60);
  Frames(1);
  for (const char* limb : kLimbs) {
    auto* limbBody = enemyObject.FindChild(std::string("Body/") + limb)->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(limbBody->IsSleeping()) << limb;
  }
  Frames(60);
  const LimbPositions fallen = PositionsOf(enemyObject);
  EXPECT_LT(fallen[kHead].y, standing[kHead].y - 0.8f) << "the head came down";
}

// The shipped hanging crate hangs asleep from its first step (its hinge holds it still) and drops
// once the bullet hits its switch.
TEST_F(ShippedCharactersTest, TheHangingCrateSleepsUntilItsSwitchIsShotAndThenDrops) {
  Torvex::RegisterLevelKindsTypes();
  engine::GameObject& prop = engine::Instantiate(
      *world, *engine::LoadResource<engine::Template>("props/HangingCrate"), Vec3{0, 0, 10}, engine::Quat{});
  engine::GameObject* crate = prop.FindChild("Crate");
  engine::GameObject* button = prop.FindChild("Switch");
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(button, nullptr);
  auto* body = crate->GetComponent<engine::Rigidbody>();
  Frames(3);
  EXPECT_TRUE(body->IsSleeping());
  const float hanging = crate->transform().position().y;
  Frames(30);
  EXPECT_EQ(crate->transform().position().y, hanging);

  const Vec3 at = button->transform().position();
  SweepBullet(at - Vec3{0, 0, 2}, at + Vec3{0, 0, 2});
  Frames(30);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_LT(crate->transform().position().y, hanging - 0.5f) << "the crate dropped";
}

TEST_F(ShippedCharactersTest, AKilledEnemyFallsInItsDeadLookAndFallsAgainInTheKillCamFromTheRecording) {
  engine::GameObject& enemyObject = Place("characters/Enemy", {0, 0, 8});
  auto* enemy = enemyObject.GetComponent<Torvex::EnemyController>();
  ASSERT_NE(enemy, nullptr);
  Frames(10);
  std::array<std::shared_ptr<engine::Material>, kLimbs.size()> alive;  // each limb's living look
  for (std::size_t i = 0; i < kLimbs.size(); ++i)
    alive[i] = LimbModel(enemyObject, kLimbs[i])->sharedMaterial();
  const auto hands = Hands(enemyObject);
  ASSERT_TRUE(hands[0] && hands[1]);
  const auto skin = hands[0]->sharedMaterial();
  const auto dead = Material("materials/enemy_dead.json");
  const LimbPositions standing = PositionsOf(enemyObject);
  engine::GameObject* headHitbox = enemyObject.FindChild("HeadHitbox");
  ASSERT_NE(headHitbox, nullptr);
  EXPECT_LT((headHitbox->transform().position() - standing[kHead]).Length(), 0.05f)
      << "the head shot's collider sits on the drawn head";

  // The shot is recorded: the character and each of its limbs.
  engine::ReplayRecorder& recorder = engine::ReplayRecorder::For(*world);
  recorder.BeginRecording();
  EXPECT_EQ(recorder.recordedObjectCount(), 1 + kLimbs.size());
  const double recordingStart = world->time().unscaledTime;
  struct Sample {
    double t;
    LimbPositions limbs;
  };
  std::vector<Sample> live;
  const auto sampleLive = [&] {
    live.push_back({world->time().unscaledTime - recordingStart, PositionsOf(enemyObject)});
  };
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    sampleLive();
  }
  EXPECT_LT(LargestGap(live.back().limbs, standing), 1e-3f) << "standing still until the hit";

  const double diedAt = live.back().t;
  enemy->Die({0, 0, 1}, 60);
  Frames(1);
  sampleLive();
  for (const char* limb : kLimbs) EXPECT_EQ(LimbModel(enemyObject, limb)->sharedMaterial(), dead) << limb;
  for (auto* hand : hands) EXPECT_EQ(hand->sharedMaterial(), dead) << "a hand follows its forearm";
  // Live play until the kill-cam begins (the level is won one second after the last kill).
  ASSERT_TRUE(StepUntil([&] {
    if (recorder.isReplaying()) return true;
    sampleLive();
    return false;
  }));
  const LimbPositions fallen = live.back().limbs;
  EXPECT_LT(fallen[kHead].y, standing[kHead].y - 0.8f) << "the head came down";
  for (std::size_t i = 0; i < kLimbs.size(); ++i) {
    EXPECT_GT((fallen[i] - standing[i]).Length(), 0.1f) << kLimbs[i] << " fell";
  }

  // The kill-cam: the twins start in the next frame, the enemy standing in its live look again.
  Frames(1);
  auto* twin = enemyObject.GetComponent<Torvex::EnemyControllerPlayBack>();
  ASSERT_NE(twin, nullptr);
  std::vector<Torvex::EnemyMaterialSwapperPlayback*> looks;
  enemyObject.GetComponents(looks);
  std::set<engine::Renderer*> handedOver;
  for (auto* look : looks) handedOver.insert(look->renderer.Get());
  std::set<engine::Renderer*> limbModels;
  for (const char* limb : kLimbs) limbModels.insert(LimbModel(enemyObject, limb));
  limbModels.insert(hands.begin(), hands.end());
  EXPECT_EQ(handedOver, limbModels) << "every limb's look is handed to the kill-cam";
  for (std::size_t i = 0; i < kLimbs.size(); ++i)
    EXPECT_EQ(LimbModel(enemyObject, kLimbs[i])->sharedMaterial(), alive[i]) << kLimbs[i];
  for (auto* hand : hands) EXPECT_EQ(hand->sharedMaterial(), skin) << "a hand is skin again in the kill-cam";
  EXPECT_TRUE(headHitbox->GetComponent<engine::Collider>()->enabled())
      << "the replayed bullet finds the head";
  EXPECT_LT(LargestGap(PositionsOf(enemyObject), standing), 1e-2f) << "standing at the start of the kill-cam";

  // In the game the replayed bullet kills the twin as the bullet killed the enemy. Here it dies at
  // that moment pushed another way, hard: the recording, not the push, poses the limbs as they fall,
  // where they were at every moment of the shot.
  float lowestHead = standing[kHead].y;
  for (int frame = 0; !recorder.playbackFinished(); ++frame) {
    ASSERT_LT(frame, 600) << "the kill-cam ends";
    Frames(1);
    const double t = recorder.playbackTime();
    if (!twin->dead && t >= diedAt) twin->Die({1, 0, 0}, 300);
    const auto near = std::min_element(live.begin(), live.end(), [&](const Sample& a, const Sample& b) {
      return std::abs(a.t - t) < std::abs(b.t - t);
    });
    const LimbPositions now = PositionsOf(enemyObject);
    ASSERT_LT(LargestGap(now, near->limbs), 0.02f) << "at " << t << " s of the kill-cam";
    lowestHead = std::min(lowestHead, now[kHead].y);
  }
  EXPECT_TRUE(twin->dead);
  for (const auto& body : twin->ragdoll->ragdollRbs)
    EXPECT_FALSE(body->isKinematic()) << "limp, yet replayed";
  EXPECT_LT(lowestHead, standing[kHead].y - 0.8f) << "the kill-cam shows the fall again";
  EXPECT_LT(LargestGap(PositionsOf(enemyObject), fallen), 0.02f);

  // The replayed bullet passing by gives every limb its dead look again.
  SweepBullet({1.5f, 1.2f, 4}, {1.5f, 1.2f, 8});
  for (const char* limb : kLimbs) EXPECT_EQ(LimbModel(enemyObject, limb)->sharedMaterial(), dead) << limb;
}

}  // namespace
