#pragma once
// Fixtures for the level world's tests: the headless level of the flow tests with the world's types
// registered and no gravity (characters stand in the air without a floor), characters built in code
// the way the character templates are laid out, and a bullet probe that sweeps through things.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/missions/mission_manager.h"
#include "game/progress/currency_manager.h"
#include "game/world/movement.h"
#include "game/world/pathing.h"
#include "game/world/ragdoll_controller.h"
#include "game/world/world_types.h"
#include "tests/game/flow/level_test_support.h"

namespace world_test {

inline std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
  return std::make_shared<engine::AudioClip>(name, 8000, 1, std::vector<float>(800, 0.0f));
}

// Records the mission events it is given.
class RecordingMissions final : public Torvex::MissionManager {
 public:
  std::vector<Torvex::MissionObj::MissionType> events;
  void TryLogMissionEvent(Torvex::MissionObj::MissionType type) override { events.push_back(type); }
};

// The parts of a character: a root with the main body and collider (tag "Enemy"), an animator and the
// walking components; one limb ("Hips") with its own body and collider; a head collider tagged
// "EnemyHead" on the root's body. The ragdoll is set up by hand: the limb alone is limp at death.
struct Character {
  engine::GameObject* root = nullptr;
  engine::Rigidbody* mainRb = nullptr;
  engine::CapsuleCollider* mainCol = nullptr;
  engine::GameObject* hips = nullptr;
  engine::Rigidbody* hipsRb = nullptr;
  engine::BoxCollider* hipsCol = nullptr;
  engine::GameObject* head = nullptr;
  engine::SphereCollider* headCol = nullptr;
  engine::Animator* anim = nullptr;
  Torvex::Movement* movement = nullptr;
  Torvex::RagdollController* ragdoll = nullptr;
};

// Builds a character with controller C in `world` (see Character), configured by `configure` before
// anything of it wakes, and appends its parts to `out`.
template <typename C>
C& BuildCharacter(engine::World& world, std::vector<Character>& out, const std::string& name,
                  engine::Vec3 position, const std::function<void(C&, Character&)>& configure = {}) {
  engine::World::Batch batch(world);
  Character parts;
  parts.root = &world.CreateObject(name);
  parts.root->SetTag("Enemy");
  parts.root->transform().SetPosition(position);
  parts.mainRb = &parts.root->AddComponent<engine::Rigidbody>();
  parts.mainCol = &parts.root->AddComponent<engine::CapsuleCollider>();
  parts.mainCol->SetRadius(0.3f);
  parts.mainCol->SetHeight(1.4f);
  parts.mainCol->SetCenter({0, 0.7f, 0});
  parts.anim = &parts.root->AddComponent<engine::Animator>();
  parts.root->AddComponent<Torvex::Pathing>();
  parts.movement = &parts.root->AddComponent<Torvex::Movement>();

  parts.hips = &world.CreateObject("Hips", parts.root);
  parts.hips->transform().SetLocalPosition({0, 1, 0});
  parts.hipsRb = &parts.hips->AddComponent<engine::Rigidbody>();
  parts.hipsCol = &parts.hips->AddComponent<engine::BoxCollider>();
  parts.hipsCol->SetSize({0.3f, 0.3f, 0.3f});

  parts.head = &world.CreateObject("Head", parts.root);
  parts.head->SetTag("EnemyHead");
  parts.head->transform().SetLocalPosition({0, 1.6f, 0});
  parts.headCol = &parts.head->AddComponent<engine::SphereCollider>();
  parts.headCol->SetRadius(0.15f);

  parts.ragdoll = &parts.root->AddComponent<Torvex::RagdollController>();
  parts.ragdoll->manualSetup = true;
  parts.ragdoll->anim = parts.anim;
  parts.ragdoll->mainRb = parts.mainRb;
  parts.ragdoll->mainCol = parts.mainCol;
  parts.ragdoll->ragdollRbs = {parts.hipsRb};
  parts.ragdoll->ragdollCols = {parts.hipsCol};
  parts.ragdoll->mainRagdollRB = parts.hipsRb;

  C& controller = parts.root->AddComponent<C>();
  if (configure) configure(controller, parts);
  out.push_back(parts);
  return controller;
}

class WorldTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Torvex::RegisterWorldTypes();
    engine::PhysicsWorld::Of(*world).SetGravity({0, 0, 0});
  }
  void TearDown() override {
    Torvex::MissionManager::instance = nullptr;
    LevelTest::TearDown();
  }

  // A level manager and the coin accountant (10 coins a kill, twice that for a head shot); the
  // manager starts in the next frame.
  Torvex::LevelManager& AddLevel() {
    lm = &AddLevelManager();
    currency = &world->CreateObject("CurrencyManager").AddComponent<Torvex::CurrencyManager>();
    currency->coinsPerKill = 10;
    currency->headshotCoinMultiplier = 2;
    return *lm;
  }

  RecordingMissions& AddMissions() {
    auto& missions = world->CreateObject("MissionManager").AddComponent<RecordingMissions>();
    Torvex::MissionManager::instance = &missions;
    return missions;
  }

  // A character with controller C, configured by `configure` before anything of it wakes.
  template <typename C>
  C& AddCharacter(const std::string& name, engine::Vec3 position,
                  const std::function<void(C&, Character&)>& configure = {}) {
    return BuildCharacter<C>(*world, characters, name, position, configure);
  }
  const Character& Last() const { return characters.back(); }

  engine::GameObject& Marker(const std::string& name, engine::Vec3 position) {
    engine::GameObject& marker = world->CreateObject(name);
    marker.transform().SetPosition(position);
    return marker;
  }

  // A small kinematic trigger sphere tagged `tag`, parked far away until `Move` sweeps it.
  engine::GameObject& Mover(const std::string& name, const std::string& tag, float radius = 0.1f) {
    engine::World::Batch batch(*world);
    engine::GameObject& object = world->CreateObject(name);
    object.SetTag(tag);
    object.transform().SetPosition({0, 1000, 0});
    object.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetTrigger(true);
    return object;
  }
  // Moves `object` (a kinematic body) from `from` to `to` in one frame, coming along the same line
  // from far away.
  void Move(engine::GameObject& object, engine::Vec3 from, engine::Vec3 to) {
    object.transform().SetPosition(from + (from - to).Normalized() * 50);
    Frames(1);
    object.transform().SetPosition(from);
    Frames(1);
    object.transform().SetPosition(to);
    Frames(1);
  }

  // The player's bullet as contacts see it: a small kinematic trigger tagged "Bullet" that is swept
  // from `from` to `to` in one frame (it comes to `from` along the same line, from far away).
  void SweepBullet(engine::Vec3 from, engine::Vec3 to) {
    if (probe == nullptr) probe = &Mover("BulletProbe", "Bullet");
    Move(*probe, from, to);
  }

  // The bullet has left the gun: slow motion and the level's slow-motion event.
  void StartSlowMotion() {
    world->SetTimeScale(0.12f);
    lm->InvokeSlowMoEvent();
  }

  Torvex::LevelManager* lm = nullptr;
  Torvex::CurrencyManager* currency = nullptr;
  engine::GameObject* probe = nullptr;
  std::vector<Character> characters;
};

}  // namespace world_test
