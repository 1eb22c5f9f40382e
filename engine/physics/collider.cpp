/*
 * Holds the settings of the box, sphere and capsule solids and keeps the physics scene in step
 * with them. Enabling a collider looks up its world's physics and adds it to the scene; disabling
 * or destroying it takes it out through Leave. In between, each setter stores its value first and
 * then calls SolidChanged, which tells the scene only while the collider has a record there.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() : enabledField_(*this) {}

// The subclass part is already destroyed here, so removing the collider must not call solid(),
// which is pure virtual at this point.
Collider::~Collider() { Leave(); }

void Collider::Reflect(TypeBuilder<Collider>& t) {
  // These fields are written directly, without the setters and what they check.
  t.Field("center", &Collider::center_)
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("enabled", &Collider::enabledField_);
}

void Collider::Awake() { enabledField_.ApplyPending(); }

void Collider::OnEnable() {
  physics_ = &PhysicsWorld::Of(world());
  physics_->scene().AddCollider(*this);
}

void Collider::OnDisable() { Leave(); }

void Collider::Leave() {
  if (record_ && physics_) physics_->scene().RemoveCollider(*this);
}

void Collider::SolidChanged() {
  if (record_) physics_->scene().ColliderChanged(*this);
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  SolidChanged();
}

void Collider::SetTrigger(bool trigger) {
  // Setting the same value again returns early, so the scene is not told of a change that did not
  // happen.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  SolidChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  return record_ && record_->body ? record_->body->component : nullptr;
}

bool Collider::GetBounds(Vec3& min, Vec3& max) const {
  // Without a record, or while parked, min and max are left untouched; callers must test the
  // result before using them.
  if (record_ == nullptr || record_->attachment == physics::Attachment::Parked) return false;
  btVector3 lo, hi;
  // The frame is asked of the scene, not worked out from the object's transform.
  physics::ShapeAabb(record_->dims, physics_->scene().FrameNow(*record_), lo, hi);
  min = {lo.x(), lo.y(), lo.z()};
  max = {hi.x(), hi.y(), hi.z()};
  return true;
}

// ---------------------------------------------------------------------------------------------------

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size_); }

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  SolidChanged();
}

ColliderSolid BoxCollider::solid() const {
  ColliderSolid s;
  s.kind = ColliderSolid::Kind::Box;
  s.size = size_;
  return s;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius_); }

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  SolidChanged();
}

ColliderSolid SphereCollider::solid() const {
  ColliderSolid s;
  s.kind = ColliderSolid::Kind::Sphere;
  s.radius = radius_;
  return s;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  SolidChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  SolidChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  // An axis outside 0 to 2 falls back to y: both 3 and -1 are stored as 1.
  direction_ = direction >= 0 && direction <= 2 ? direction : 1;
  SolidChanged();
}

ColliderSolid CapsuleCollider::solid() const {
  ColliderSolid s;
  s.kind = ColliderSolid::Kind::Capsule;
  s.radius = radius_;
  s.height = height_;
  // Checked again because the reflected field can set direction_ without going through
  // SetDirection.
  s.direction = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
  return s;
}

}  // namespace engine
