// Cost of a physics frame through our layer against raw Bullet doing the same simulation in the same
// run (target: at most 1.25 times), and the bullet's per-frame swept contact test.
//
// The world: N ragdolls of the shipped template's eleven limbs (limp, linked by its joints), 100
// static colliders (a floor and 99 props) and one fast trigger crossing the scene at 60 units per
// second. Every frame is one fixed step of 0.02 s; every 100 frames the ragdolls are thrown up again
// so they never rest.
//
// Raw Bullet builds the same bodies, shapes, masses, damping, joint frames and limits from the same
// template file, steps the same way (with the engine's solver passes), sweeps the trigger along its
// move with convexSweepTest, keeps the overlapping set to find beginnings, and reads every body's
// pose back as a renderer would. Its narrowphase is Bullet's own: the engine's passing of pairs that
// stand apart and its capsule-box test count as the engine's.
//
//   BM_PhysicsFrame_EngineOverRaw/N  both worlds in one run, one frame of each in turn (which goes
//                                    first alternates), so a busy core weighs on both alike; reports
//                                    the medians (engine_us, raw_us) and their ratio engine_over_raw
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

constexpr float kStep = 0.02f;
constexpr int kStatics = 100;
constexpr int kRelaunchEvery = 100;
constexpr float kTriggerSpeed = 60;
constexpr float kArena = 30;  // the trigger crosses x from -kArena to kArena

json RagdollTemplate() {
  std::ifstream file(std::string(TORVEX_SOURCE_DIR) + "/content/templates/characters/ragdoll.json");
  return json::parse(file);
}

bool IsPhysics(const std::string& type) {
  return type == "Rigidbody" || type == "BoxCollider" || type == "SphereCollider" ||
         type == "CapsuleCollider" || type == "HingeJoint" || type == "CharacterJoint";
}

// The limp ragdoll: the template's limbs, dynamic with their colliders on, under a bare root. Only
// their physics is kept: the limbs' meshes and kill-cam markers are no part of what is measured.
json LimpRagdoll() {
  json root = RagdollTemplate();
  root["components"] = json::array();
  for (json& limb : root["children"]) {
    limb.erase("children");
    json physics = json::array();
    for (json& component : limb["components"]) {
      if (!IsPhysics(component["type"])) continue;
      if (component["type"] == "Rigidbody") component["isKinematic"] = false;
      if (component.contains("enabled")) component["enabled"] = true;
      physics.push_back(component);
    }
    limb["components"] = physics;
  }
  return root;
}

Vec3 RagdollPlace(int i) { return {float(i % 10) * 3 - 13.5f, 0.2f, float(i / 10) * 3 - 6}; }

// Props scattered deterministically: boxes, spheres and capsules.
struct Prop {
  int kind;  // 0 box, 1 sphere, 2 capsule
  Vec3 position;
  Vec3 size;
};
std::vector<Prop> Props() {
  std::vector<Prop> props;
  props.push_back({0, {0, -0.5f, 0}, {80, 1, 80}});  // the floor
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 1; i < kStatics; ++i) {
    const Vec3 p{next() * 60 - 30, next() * 0.5f, next() * 40 - 20};
    props.push_back({i % 3, p, {0.5f + next(), 0.5f + next(), 0.5f + next()}});
  }
  return props;
}

Vec3 TriggerAt(std::int64_t frame) {
  // Back and forth across the arena, a row further each crossing.
  const float travel = float(frame) * kTriggerSpeed * kStep;
  const int crossing = int(travel / (2 * kArena));
  const float along = std::fmod(travel, 2 * kArena);
  const float x = (crossing % 2 == 0) ? along - kArena : kArena - along;
  return {x, 0.6f, float(crossing % 8) * 2 - 8};
}

// ---------------------------------------------------------------------------------------------------
// Through our layer

class EngineScene {
 public:
  explicit EngineScene(int ragdolls) {
    engine::RegisterPhysicsTypes();
    for (const Prop& p : Props()) {
      GameObject& o = world_.CreateObject("Prop");
      o.transform().SetPosition(p.position);
      if (p.kind == 0) {
        o.AddComponent<engine::BoxCollider>().SetSize(p.size);
      } else if (p.kind == 1) {
        o.AddComponent<engine::SphereCollider>().SetRadius(p.size.x / 2);
      } else {
        auto& c = o.AddComponent<engine::CapsuleCollider>();
        c.SetRadius(p.size.x / 3);
        c.SetHeight(p.size.y * 2);
      }
    }
    engine::Template tmpl;
    tmpl.path = "bench/limp_ragdoll";
    tmpl.root = LimpRagdoll();
    for (int i = 0; i < ragdolls; ++i) {
      GameObject& r = engine::Instantiate(world_, tmpl, RagdollPlace(i), engine::Quat());
      hips_.push_back(r.FindChild("Hips")->GetComponent<engine::Rigidbody>());
    }
    {
      engine::World::Batch batch(world_);
      trigger_ = &world_.CreateObject("Bullet");
      trigger_->transform().SetPosition(TriggerAt(0));
      trigger_->AddComponent<engine::Rigidbody>().SetKinematic(true);
      auto& sphere = trigger_->AddComponent<engine::SphereCollider>();
      sphere.SetRadius(0.1f);
      sphere.SetTrigger(true);
    }
  }

  void Frame() {
    if (frame_ % kRelaunchEvery == 0) {
      for (engine::Rigidbody* hips : hips_)
        hips->AddForce({0.5f, 7, 0.5f}, engine::ForceMode::VelocityChange);
    }
    ++frame_;
    trigger_->transform().SetPosition(TriggerAt(frame_));
    world_.Step(kStep);
  }

  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(world_); }
  const btDiscreteDynamicsWorld& dynamics() { return physics().scene().dynamics(); }

 private:
  engine::World world_;
  std::vector<engine::Rigidbody*> hips_;
  GameObject* trigger_ = nullptr;
  std::int64_t frame_ = 0;
};

// ---------------------------------------------------------------------------------------------------
// Raw Bullet

btVector3 V(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }
btVector3 V(Vec3 v) { return {v.x, v.y, v.z}; }
// A limb's rotation (Euler degrees, as content writes it); none when it has none.
btQuaternion Rotation(const json& limb) {
  if (!limb.contains("rotation")) return btQuaternion::getIdentity();
  const json& r = limb["rotation"];
  const engine::Quat q = engine::Quat::Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
  return {q.x, q.y, q.z, q.w};
}

btTransform JointFrame(const btVector3& origin, btVector3 axis, btVector3 secondary, int primary) {
  axis.normalize();
  btVector3 u, v;
  btPlaneSpace1(axis, u, v);
  if (primary == 0) {
    btVector3 y = secondary - axis * axis.dot(secondary);
    y = y.length2() > 1e-12f ? y.normalized() : u;
    const btVector3 z = axis.cross(y);
    return btTransform(btMatrix3x3(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z()),
                       origin);
  }
  return btTransform(btMatrix3x3(u.x(), v.x(), axis.x(), u.y(), v.y(), axis.y(), u.z(), v.z(), axis.z()),
                     origin);
}

class RawScene {
 public:
  explicit RawScene(int ragdolls) {
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    dynamics_->setForceUpdateAllAabbs(false);
    // The same solver passes as the engine's: a setting of the simulation, not work of the layer.
    dynamics_->getSolverInfo().m_numIterations = engine::physics::kSolverIterations;
    for (const Prop& p : Props()) {
      std::unique_ptr<btCollisionShape> shape;
      if (p.kind == 0) {
        shape = std::make_unique<btBoxShape>(V(p.size) / 2);
      } else if (p.kind == 1) {
        shape = std::make_unique<btSphereShape>(p.size.x / 2);
      } else {
        const float r = p.size.x / 3;
        shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, p.size.y * 2 - 2 * r));
      }
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), V(p.position)));
      dynamics_->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      object->forceActivationState(ISLAND_SLEEPING);
      shapes_.push_back(std::move(shape));
      objects_.push_back(std::move(object));
    }
    const json limp = LimpRagdoll();
    const btScalar angularDamping = 1 - std::pow(1 - 0.05f * kStep, 1 / kStep);
    for (int i = 0; i < ragdolls; ++i) {
      const btVector3 origin = V(RagdollPlace(i));
      std::map<std::string, btRigidBody*> byName;
      for (const json& limb : limp["children"]) {
        float mass = 1;
        std::unique_ptr<btCollisionShape> shape;
        for (const json& c : limb["components"]) {
          const std::string type = c["type"];
          if (type == "Rigidbody") mass = c["mass"];
          if (type == "BoxCollider") shape = std::make_unique<btBoxShape>(V(c["size"]) / 2);
          if (type == "SphereCollider") shape = std::make_unique<btSphereShape>(c["radius"].get<float>());
          if (type == "CapsuleCollider") {
            const float r = c["radius"], h = c["height"];
            const int d = c["direction"];
            if (d == 0) shape = std::make_unique<btCapsuleShapeX>(r, h - 2 * r);
            if (d == 1) shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
            if (d == 2) shape = std::make_unique<btCapsuleShapeZ>(r, h - 2 * r);
          }
        }
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(Rotation(limb), origin + V(limb["position"])));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setDamping(0, angularDamping);
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, -9.81f, 0));
        dynamics_->addRigidBody(body.get());
        byName[limb["name"]] = body.get();
        if (limb["name"] == "Hips") hips_.push_back(body.get());
        shapes_.push_back(std::move(shape));
        bodies_.push_back(std::move(body));
      }
      for (const json& limb : limp["children"]) {
        for (const json& c : limb["components"]) {
          const std::string type = c["type"];
          if (type != "HingeJoint" && type != "CharacterJoint") continue;
          btRigidBody& a = *byName[limb["name"]];
          btRigidBody& b = *byName[c["connectedBody"]["ref"]];
          const bool cone = type == "CharacterJoint";
          const btTransform inA = JointFrame(V(c["anchor"]), V(c["axis"]),
                                             cone ? V(c["swingAxis"]) : btVector3(0, 1, 0), cone ? 0 : 2);
          const btTransform inB = b.getWorldTransform().inverse() * a.getWorldTransform() * inA;
          std::unique_ptr<btTypedConstraint> joint;
          if (cone) {
            auto ct = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
            ct->setLimit(c["swing2Limit"].get<float>() * SIMD_RADS_PER_DEG,
                         c["swing1Limit"].get<float>() * SIMD_RADS_PER_DEG,
                         c["twistLimit"].get<float>() * SIMD_RADS_PER_DEG);
            joint = std::move(ct);
          } else {
            auto hinge = std::make_unique<btHingeConstraint>(a, b, inA, inB);
            if (c.value("useLimits", false)) {
              hinge->setLimit(c["min"].get<float>() * SIMD_RADS_PER_DEG,
                              c["max"].get<float>() * SIMD_RADS_PER_DEG);
            }
            joint = std::move(hinge);
          }
          dynamics_->addConstraint(joint.get(), true);
          joints_.push_back(std::move(joint));
        }
      }
    }
    triggerShape_ = std::make_unique<btSphereShape>(0.1f);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, triggerShape_.get());
    trigger_ = std::make_unique<btRigidBody>(info);
    trigger_->setCollisionFlags(trigger_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    trigger_->setActivationState(DISABLE_DEACTIVATION);
    trigger_->setWorldTransform(btTransform(btQuaternion::getIdentity(), V(TriggerAt(0))));
    dynamics_->addRigidBody(trigger_.get(), 1 << 6, 0);
    poses_.resize(bodies_.size());
  }

  ~RawScene() {
    for (auto& j : joints_) dynamics_->removeConstraint(j.get());
    for (auto& b : bodies_) dynamics_->removeRigidBody(b.get());
    dynamics_->removeRigidBody(trigger_.get());
    for (auto& o : objects_) dynamics_->removeCollisionObject(o.get());
  }

  void Frame() {
    if (frame_ % kRelaunchEvery == 0) {
      for (btRigidBody* hips : hips_) {
        hips->setLinearVelocity(hips->getLinearVelocity() + btVector3(0.5f, 7, 0.5f));
        hips->activate(true);
      }
    }
    ++frame_;
    const btTransform from = trigger_->getWorldTransform();
    const btTransform to(btQuaternion::getIdentity(), V(TriggerAt(frame_)));
    trigger_->setWorldTransform(to);
    dynamics_->stepSimulation(kStep, 0, kStep);
    // Trigger contacts: everything the sphere swept through, and which of it is new.
    struct AllHits final : btCollisionWorld::ConvexResultCallback {
      std::vector<const btCollisionObject*>* out;
      btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        out->push_back(r.m_hitCollisionObject);
        return 1;
      }
    } hits;
    now_.clear();
    hits.out = &now_;
    dynamics_->convexSweepTest(triggerShape_.get(), from, to, hits);
    for (const btCollisionObject* o : now_) {
      if (!overlapping_.count(o)) ++begins_;
    }
    overlapping_ = std::set<const btCollisionObject*>(now_.begin(), now_.end());
    for (std::size_t i = 0; i < bodies_.size(); ++i) poses_[i] = bodies_[i]->getWorldTransform();
  }

  std::int64_t begins() const { return begins_; }
  const btDiscreteDynamicsWorld& dynamics() const { return *dynamics_; }

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_ =
      std::make_unique<btDefaultCollisionConfiguration>();
  std::unique_ptr<btCollisionDispatcher> dispatcher_ =
      std::make_unique<btCollisionDispatcher>(configuration_.get());
  std::unique_ptr<btDbvtBroadphase> broadphase_ = std::make_unique<btDbvtBroadphase>();
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_ =
      std::make_unique<btSequentialImpulseConstraintSolver>();
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(
      dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> joints_;
  std::vector<btRigidBody*> hips_;
  std::unique_ptr<btSphereShape> triggerShape_;
  std::unique_ptr<btRigidBody> trigger_;
  std::vector<btTransform> poses_;
  std::vector<const btCollisionObject*> now_;
  std::set<const btCollisionObject*> overlapping_;
  std::int64_t begins_ = 0;
  std::int64_t frame_ = 0;
};

// Contact points after the step: the two variants simulate the same world when these agree.
double ContactPoints(const btDiscreteDynamicsWorld& dynamics) {
  const btDispatcher& dispatcher = *dynamics.getDispatcher();
  int points = 0;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    points += const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(i)->getNumContacts();
  }
  return points;
}

// Both variants run the same frames: a warm-up, then the measured ones.
constexpr int kWarmUpFrames = 150;

void BM_PhysicsFrame_Engine(benchmark::State& state) {
  EngineScene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) scene.Frame();
  double points = 0;
  for (auto _ : state) {
    scene.Frame();
    points += ContactPoints(scene.dynamics());
  }
  state.counters["bodies"] = static_cast<double>(scene.physics().bodyCount());
  state.counters["contact_points"] = points / double(state.iterations());
}

void BM_PhysicsFrame_RawBullet(benchmark::State& state) {
  RawScene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) scene.Frame();
  double points = 0;
  for (auto _ : state) {
    scene.Frame();
    points += ContactPoints(scene.dynamics());
  }
  state.counters["bodies"] = static_cast<double>(state.range(0) * 11 + 1);
  state.counters["contact_points"] = points / double(state.iterations());
}

BENCHMARK(BM_PhysicsFrame_Engine)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsFrame_RawBullet)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

template <typename Scene>
double TimedFrame(Scene& scene) {
  const auto start = std::chrono::steady_clock::now();
  scene.Frame();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_PhysicsFrame_EngineOverRaw(benchmark::State& state) {
  EngineScene engine(static_cast<int>(state.range(0)));
  RawScene raw(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) {
    engine.Frame();
    raw.Frame();
  }
  std::vector<double> engineMicros, rawMicros;
  bool engineFirst = true;
  for (auto _ : state) {
    double e = 0, r = 0;
    if (engineFirst) {
      e = TimedFrame(engine);
      r = TimedFrame(raw);
    } else {
      r = TimedFrame(raw);
      e = TimedFrame(engine);
    }
    engineFirst = !engineFirst;
    engineMicros.push_back(e);
    rawMicros.push_back(r);
    state.SetIterationTime((e + r) * 1e-6);
  }
  const double engineMedian = Median(engineMicros), rawMedian = Median(rawMicros);
  state.counters["engine_us"] = engineMedian;
  state.counters["raw_us"] = rawMedian;
  state.counters["engine_over_raw"] = rawMedian > 0 ? engineMedian / rawMedian : 0;
}
BENCHMARK(BM_PhysicsFrame_EngineOverRaw)
    ->Arg(5)
    ->Arg(20)
    ->Arg(80)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------------
// The bullet's per-frame test: it flies at 60 units per real second in slow motion (time scale 0.12,
// 300 frames per second, so most frames have no fixed step) through a field of N enemy-sized
// colliders on kinematic bodies.

void BM_SweptTrigger(benchmark::State& state) {
  engine::RegisterPhysicsTypes();
  engine::World world;
  world.SetTimeScale(0.12f);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::World::Batch batch(world);
    GameObject& enemy = world.CreateObject("Enemy");
    enemy.transform().SetPosition({float(i % 20) * 2 - 19, 1, float(i / 20) * 4});
    enemy.AddComponent<engine::Rigidbody>().SetKinematic(true);
    enemy.AddComponent<engine::BoxCollider>().SetSize({1, 2, 0.3f});
  }
  GameObject& bullet = world.CreateObject("Bullet");
  bullet.AddComponent<engine::Rigidbody>().SetKinematic(true);
  auto& sphere = bullet.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.1f);
  sphere.SetTrigger(true);
  const double dt = 1.0 / 300;
  const float depth = float(count / 20) * 4;
  std::int64_t frame = 0;
  for (auto _ : state) {
    // Up a column and back down, crossing every enemy in it.
    const float travel = std::fmod(float(frame++) * 60 * float(dt), 2 * (depth + 4));
    const float z = (travel < depth + 4 ? travel : 2 * (depth + 4) - travel) - 2;
    bullet.transform().SetPosition({float(frame / 600 % 20) * 2 - 19, 1, z});
    world.Step(dt);
  }
  state.counters["overlaps"] = static_cast<double>(engine::PhysicsWorld::Of(world).overlapCount());
}

BENCHMARK(BM_SweptTrigger)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
