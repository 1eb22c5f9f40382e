#pragma once
// Colliders: the solids of physics bodies and of static scenery, and the zones of trigger contacts.
//
// A collider belongs to the nearest body on its object or a parent object (and moves with it);
// without one it is static (and moves only when its transform is moved). Its tag and layer are its
// object's. The solid is scaled by the object's world scale: a box per axis, a sphere by the largest
// axis, a capsule's radius by the larger of its two cross axes and its height by its own axis.
//
// A trigger takes no part in collisions. When a trigger and another collider begin to overlap (at
// least one of the two with a body; kinematic bodies count), every component on the object of each
// collider, and on the object of its body, receives OnTriggerEnter(other collider) — once per
// beginning of the overlap, however long it lasts. See PhysicsWorld for when contacts are tested.
//
// Lifecycle: the collider is part of the world while it is enabled and its object active. Disabling
// it ends its overlaps, so enabling it again while still overlapping begins them again.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/enabled_switch.h"

namespace engine {

template <typename T>
class TypeBuilder;
class PhysicsWorld;
class Rigidbody;
namespace physics {
struct ColliderRecord;
class PhysicsScene;
}  // namespace physics

// A collider's solid in its object's space, before scaling.
struct ColliderSolid {
  enum class Kind { Sphere, Capsule, Box };
  Kind kind = Kind::Sphere;
  Vec3 size{1, 1, 1};   // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule, caps included
  int direction = 1;    // capsule: 0 = x, 1 = y, 2 = z
};

class Collider : public Component {
 public:
  ~Collider() override;

  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // The body this collider belongs to while it takes part in the world (nullptr: static or out).
  Rigidbody* attachedRigidbody() const;
  // World-space bounds of the solid as the physics world last placed it (empty while out).
  bool GetBounds(Vec3& min, Vec3& max) const;

  virtual ColliderSolid solid() const = 0;

  static void Reflect(TypeBuilder<Collider>& t);

 protected:
  Collider();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this when a dimension changes.
  void SolidChanged();

 private:
  friend class physics::PhysicsScene;

  void Leave();

  Vec3 center_{};
  bool isTrigger_ = false;
  EnabledSwitch enabledField_;
  PhysicsWorld* physics_ = nullptr;
  physics::ColliderRecord* record_ = nullptr;  // owned by the physics scene while the collider takes part
};

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);
  ColliderSolid solid() const override;
  static void Reflect(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ColliderSolid solid() const override;
  static void Reflect(TypeBuilder<SphereCollider>& t);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int direction);  // 0 = x, 1 = y, 2 = z; anything else is taken as y
  ColliderSolid solid() const override;
  static void Reflect(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine
