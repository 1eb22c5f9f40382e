#pragma once
// Small helpers shared by the replay tests: a component that moves its object, a one-shot hook, and
// pose snapshots compared within the replay's error bounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/replay/replay_object.h"
#include "engine/replay/replay_recorder.h"

namespace engine::replay_test {

inline constexpr float kMaxPositionError = 0.002f;  // 2 mm
inline constexpr float kMaxRotationError = 0.25f;   // degrees

// Moves and turns its object every Update: `realVelocity` and `spin` at real speed (as the bullet
// flies), `scaledVelocity` with the world's slowed time.
class Mover : public Component {
 public:
  Vec3 realVelocity;
  Vec3 scaledVelocity;
  Vec3 spinAxis = Vec3::Up();
  float spin = 0;  // degrees per real second

 protected:
  void Update() override {
    Transform& t = transform();
    t.SetLocalPosition(t.localPosition() + realVelocity * time().unscaledDeltaTime +
                       scaledVelocity * time().deltaTime);
    t.SetLocalRotation(Quat::AngleAxis(spin * time().unscaledDeltaTime, spinAxis) * t.localRotation());
  }
};

// The game stops moving replayed objects itself while the replay runs.
inline void StopMovers(World& world) {
  for (Mover* mover : world.FindAll<Mover>(true)) mover->SetEnabled(false);
}

// Copies the position of `target` in LateUpdate, as a camera or a popup that follows an object does.
class Follower : public Component {
 public:
  GameObject* target = nullptr;

 protected:
  void LateUpdate() override { transform().SetPosition(target->transform().position() + Vec3{0, 2, -5}); }
};

// Runs `action` in the Update of the next frame, once.
class Hook : public Component {
 public:
  std::function<void()> action;

 protected:
  void Update() override {
    if (!action) return;
    auto run = std::move(action);
    action = nullptr;
    run();
  }
};

struct Snapshot {
  Vec3 position;
  Quat rotation;
  bool active = true;
};

inline Snapshot Take(const GameObject& object) {
  return {object.transform().position(), object.transform().rotation(), object.activeSelf()};
}

inline void ExpectPose(const GameObject& object, const Snapshot& expected, const std::string& where) {
  const Snapshot actual = Take(object);
  EXPECT_LE(Distance(actual.position, expected.position), kMaxPositionError) << object.name() << " " << where;
  EXPECT_LE(Angle(actual.rotation, expected.rotation), kMaxRotationError) << object.name() << " " << where;
  EXPECT_EQ(actual.active, expected.active) << object.name() << " " << where;
}

inline GameObject& Marked(World& world, std::string name, Vec3 position = {}, GameObject* parent = nullptr) {
  GameObject& object = world.CreateObject(std::move(name), parent);
  object.transform().SetLocalPosition(position);
  object.AddComponent<ReplayObject>();
  return object;
}

}  // namespace engine::replay_test
