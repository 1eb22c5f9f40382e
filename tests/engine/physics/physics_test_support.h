#pragma once
// Helpers for the physics tests: objects with bodies and colliders, a component that records the
// trigger contacts its object receives, a mover that flies like the player's bullet, and the shipped
// humanoid ragdoll (content/templates/characters/ragdoll.json) built without the scene loader.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

using engine::Collider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Quat;
using engine::Rigidbody;
using engine::Vec3;
using engine::World;

// Counts the contacts its object receives and remembers the other side's object names.
class ContactLog : public engine::Component {
 public:
  int count = 0;
  std::vector<std::string> others;
  std::function<void(Collider&)> onEnter;

  int CountOf(const std::string& name) const {
    int n = 0;
    for (const auto& o : others) n += o == name ? 1 : 0;
    return n;
  }

 protected:
  void OnTriggerEnter(Collider& other) override {
    ++count;
    others.push_back(other.gameObject().name());
    if (onEnter) onEnter(other);
  }
};

// Flies along its forward axis in Update at `speed` units per real second, as the player's bullet
// does: the step is the frame time divided by the time scale.
class RealTimeFlyer : public engine::Component {
 public:
  float speed = 60;

 protected:
  void Update() override {
    const float scale = world().timeScale();
    const float fraction = scale > 0 ? std::min(1.0f, time().deltaTime / scale) : 0.0f;
    engine::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * (speed * fraction));
  }
};

enum class BodyKind { None, Kinematic, Dynamic, Floating };  // Floating: dynamic without gravity

inline Rigidbody* AddBody(GameObject& object, BodyKind kind, float mass = 1) {
  if (kind == BodyKind::None) return nullptr;
  auto& body = object.AddComponent<Rigidbody>();
  body.SetMass(mass);
  body.SetKinematic(kind == BodyKind::Kinematic);
  body.SetUseGravity(kind == BodyKind::Dynamic);
  return &body;
}

inline GameObject& MakeSphere(World& world, const std::string& name, Vec3 position, float radius,
                              bool trigger, BodyKind body, GameObject* parent = nullptr) {
  World::Batch batch(world);  // wakes with its settings in place
  GameObject& object = world.CreateObject(name, parent);
  object.transform().SetPosition(position);
  AddBody(object, body);
  auto& collider = object.AddComponent<engine::SphereCollider>();
  collider.SetRadius(radius);
  collider.SetTrigger(trigger);
  return object;
}

inline GameObject& MakeBox(World& world, const std::string& name, Vec3 position, Vec3 size, bool trigger,
                           BodyKind body, GameObject* parent = nullptr) {
  World::Batch batch(world);  // wakes with its settings in place
  GameObject& object = world.CreateObject(name, parent);
  object.transform().SetPosition(position);
  AddBody(object, body);
  auto& collider = object.AddComponent<engine::BoxCollider>();
  collider.SetSize(size);
  collider.SetTrigger(trigger);
  return object;
}

inline GameObject& MakeCapsule(World& world, const std::string& name, Vec3 position, float radius,
                               float height, int direction, bool trigger, BodyKind body,
                               GameObject* parent = nullptr) {
  World::Batch batch(world);  // wakes with its settings in place
  GameObject& object = world.CreateObject(name, parent);
  object.transform().SetPosition(position);
  AddBody(object, body);
  auto& collider = object.AddComponent<engine::CapsuleCollider>();
  collider.SetRadius(radius);
  collider.SetHeight(height);
  collider.SetDirection(direction);
  collider.SetTrigger(trigger);
  return object;
}

inline void StepFrames(World& world, int frames, double dt = 1.0 / 60) {
  for (int i = 0; i < frames; ++i) world.Step(dt);
}

// Builds an object tree from JSON in the content format (name, tag, layer, active, pose, components
// with their fields, children; references by path from the root) through the type registry.
GameObject& BuildFromJson(World& world, const nlohmann::json& object, GameObject* parent = nullptr);

// The humanoid of characters/ragdoll.json, standing with its feet at `position`: a main body and
// capsule on the root, and eleven limbs, each with a body and a collider, linked by joints. Like the
// template it starts animated: limbs kinematic with their colliders off.
struct Ragdoll {
  GameObject* root = nullptr;
  Rigidbody* mainBody = nullptr;
  Collider* mainCollider = nullptr;
  std::vector<Rigidbody*> limbBodies;
  std::vector<Collider*> limbColliders;

  GameObject& Limb(const std::string& name) const { return *root->FindChild(name); }

  // What the enemy's ragdoll switch does: limp, or animated again.
  void Enable() {
    mainCollider->SetEnabled(false);
    mainBody->SetKinematic(true);
    mainBody->SetUseGravity(false);
    for (Rigidbody* b : limbBodies) b->SetKinematic(false);
    for (Collider* c : limbColliders) c->SetEnabled(true);
  }
  void Disable() {
    mainCollider->SetEnabled(true);
    mainBody->SetKinematic(false);
    mainBody->SetUseGravity(true);
    for (Rigidbody* b : limbBodies) b->SetKinematic(true);
    for (Collider* c : limbColliders) c->SetEnabled(false);
  }
};

Ragdoll BuildRagdoll(World& world, Vec3 position, const std::string& name = "Ragdoll");

}  // namespace physics_test
