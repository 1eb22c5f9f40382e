// Keeping Bullet and the transforms in step: moves made by game code (or the replay player) are taken
// over before each physics step and each contact test; dynamic bodies write their poses after a step.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {
namespace {

// Sorts `list` by address: a radix sort over the bits in which the addresses differ (a level's
// objects lie within a few megabytes), several times cheaper than comparisons for the thousand
// objects a horde's replay jumps.
void SortByAddress(std::vector<const GameObject*>& list, std::vector<const GameObject*>& scratch) {
  if (list.size() < 2) return;
  auto address = [](const GameObject* object) { return reinterpret_cast<std::uintptr_t>(object); };
  std::uintptr_t differ = 0;
  for (const GameObject* object : list) differ |= address(object) ^ address(list[0]);
  if (differ == 0) return;
  constexpr int kDigit = 8;
  const int high = std::bit_width(differ);
  scratch.resize(list.size());
  for (int shift = std::countr_zero(differ); shift < high; shift += kDigit) {
    std::array<std::uint32_t, (1 << kDigit) + 1> start{};
    for (const GameObject* object : list) ++start[((address(object) >> shift) & 0xff) + 1];
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (const GameObject* object : list) scratch[start[(address(object) >> shift) & 0xff]++] = object;
    list.swap(scratch);
  }
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void PhysicsScene::MarkColliderMoved(ColliderRecord& c) {
  if (c.moved) return;  // keep the start of the path since the last test
  c.sweepFrom = FrameNow(c);
  c.moved = true;
  Flag(c);
}

void PhysicsScene::MarkFresh(ColliderRecord& c) {
  c.fresh = true;
  Flag(c);
}

void PhysicsScene::MarkStepped(ColliderRecord& c) {
  c.stepped = true;
  Flag(c);
}

void PhysicsScene::Flag(ColliderRecord& c) {
  if (c.flagged) return;
  c.flagged = true;
  flagged_.push_back(&c);
}

void PhysicsScene::Unflag(const ColliderRecord& c) {
  if (c.flagged) std::erase(flagged_, &c);
}

void PhysicsScene::UnlistMoved(const BodyRecord& b) {
  if (b.listedMoved) std::erase(movedBodies_, &b);
}

void PhysicsScene::MarkBodyMoved(BodyRecord& b) {
  for (ColliderRecord* solid : b.solids) MarkColliderMoved(*solid);
  for (ColliderRecord* trigger : b.triggers) MarkColliderMoved(*trigger);
  if (b.moved) return;
  b.sweepFrom = b.body->getWorldTransform();
  b.moved = true;
  if (!b.listedMoved) {
    b.listedMoved = true;
    movedBodies_.push_back(&b);
  }
}

void PhysicsScene::PlaceBodyAtTransform(BodyRecord& b, Vec3 position, Quat rotation, bool jump) {
  b.syncedPosition = position;
  b.syncedRotation = rotation;
  const btTransform frame = ToBt(position, rotation) * b.centerOfMass;
  b.body->setWorldTransform(frame);
  if (!b.kinematic) {
    // Put there by code: it keeps its velocity but leaves no blended trail behind.
    b.body->setInterpolationWorldTransform(frame);
    b.body->activate(true);
  }
  b.previous = b.current = frame;
  // A body moved (not jumped) before a contact round has its boxes moved by the round, which tests
  // its solids and triggers: moving them here too would be undone at once.
  const bool roundPlaces = roundPlacesBoxes_ && b.moved;
  if (b.inWorld && !(roundPlaces && !b.solids.empty())) RefitBody(b, jump);
  for (ColliderRecord* trigger : b.triggers) {
    if (roundPlaces && trigger->moved && trigger->attachment != Attachment::Parked) {
      trigger->object->setWorldTransform(frame * trigger->local);
    } else {
      PlaceObject(*trigger, frame * trigger->local, jump);
    }
  }
}

// A replay's jump moves almost everything by a hair (replayed poses are quantised): a broadphase box
// that still holds the solid where it now stands is kept, where refitting it searches the tree for
// new pairs (and takes the box of a body at rest from one of Bullet's trees to the other). Such a box
// may be a little larger than Bullet would make it, never smaller; the next move refits it.
void PhysicsScene::RefitForJump(btCollisionObject& object) {
  if (const btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3& held0 = proxy->m_aabbMin;
    const btVector3& held1 = proxy->m_aabbMax;
    if (held0.x() <= min.x() && held0.y() <= min.y() && held0.z() <= min.z() && max.x() <= held1.x() &&
        max.y() <= held1.y() && max.z() <= held1.z())
      return;
  }
  dynamics_->updateSingleAabb(&object);
}

void PhysicsScene::RefitBody(BodyRecord& b, bool jump) {
  if (b.parked && Quiet()) {
    btVector3 min, max;
    b.body->getCollisionShape()->getAabb(b.body->getWorldTransform(), min, max);
    MoveUnpairedShapeBox(*b.body, min, max);
  } else if (jump) {
    RefitForJump(*b.body);
  } else {
    dynamics_->updateSingleAabb(b.body.get());
  }
}

void PhysicsScene::MoveUnpairedShapeBox(btCollisionObject& object, const btVector3& min,
                                        const btVector3& max) {
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  MoveUnpairedBox(object, min - threshold, max + threshold);
}

void PhysicsScene::MoveUnpairedBox(btCollisionObject& object, const btVector3& min, const btVector3& max) {
  auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
  if (proxy == nullptr) return;
  proxy->m_aabbMin = min;
  proxy->m_aabbMax = max;
  btDbvtVolume box = btDbvtVolume::FromMM(min, max);
  if (proxy->leaf->volume.Contain(box)) return;
  box.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
  const int set = proxy->stage == btDbvtBroadphase::STAGECOUNT ? btDbvtBroadphase::FIXED_SET
                                                               : btDbvtBroadphase::DYNAMIC_SET;
  broadphase_->m_sets[set].update(proxy->leaf, box);
}

void PhysicsScene::PlaceOnBody(ColliderRecord& c, bool sweep) {
  const GameObject& bodyObject = c.body->component->gameObject();
  const Transform& own = c.component->gameObject().transform();
  if (own.version() == c.syncedVersion) return;
  (void)own.position();  // a current pose, so the version read next is the one it was read at
  c.syncedVersion = own.version();
  if (c.chain.size() == 2) {
    // Only the body object moved (a walker's walk): the collider keeps its place in the body.
    const Vec3 position = own.localPosition();
    const Quat rotation = own.localRotation();
    const Vec3 bodyScale = bodyObject.transform().lossyScale();
    if (c.placeKnown && SameBits(position, c.placedLocalPosition) &&
        SameBits(rotation, c.placedLocalRotation) && SameBits(bodyScale, c.placedBodyScale))
      return;
    c.placeKnown = true;
    c.placedLocalPosition = position;
    c.placedLocalRotation = rotation;
    c.placedBodyScale = bodyScale;
  }
  const btTransform bodyPose = ToBt(bodyObject.transform().position(), bodyObject.transform().rotation());
  const btTransform offset(btQuaternion::getIdentity(), ToBt(Scale(c.component->center(), c.builtScale)));
  const btTransform inBody = bodyPose.inverse() * ToBt(own.position(), own.rotation()) * offset;
  const btVector3 shift = inBody.getOrigin() - c.inBodyObject.getOrigin();
  btQuaternion q0, q1;
  inBody.getBasis().getRotation(q1);
  c.inBodyObject.getBasis().getRotation(q0);
  if (shift.length2() < btScalar(1e-10) && std::fabs(std::fabs(q0.dot(q1)) - 1) < btScalar(1e-7)) return;
  if (sweep) MarkColliderMoved(c);
  c.inBodyObject = inBody;
  c.local = c.body->centerOfMass.inverse() * inBody;
  BodyRecord& b = *c.body;
  if (c.trigger) {
    PlaceObject(c, b.body->getWorldTransform() * c.local);
  } else if (b.compound && c.childIndex >= 0) {
    b.compound->updateChildTransform(c.childIndex, c.local);
    if (b.inWorld) RefitBody(b);
  } else {
    RebuildBody(b);
  }
}

bool PhysicsScene::UnderJumpRoots(const GameObject& object) const {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (std::binary_search(jumpRoots_.begin(), jumpRoots_.end(), o)) return true;
  }
  return false;
}

void PhysicsScene::Jump(const std::vector<GameObject*>& roots) {
  // The records are looked over, not the roots' objects: a character has far more components than
  // bodies and colliders, and reading them all was most of a kill-cam start.
  jumpRoots_.assign(roots.begin(), roots.end());
  if (!std::is_sorted(jumpRoots_.begin(), jumpRoots_.end())) SortByAddress(jumpRoots_, jumpRootsScratch_);
  // Bodies first, so colliders on child objects are placed against their bodies' new poses. An idle
  // body (a living character's limb) has nothing to place: it takes its pose when next used.
  for (auto& record : bodies_) {
    BodyRecord& b = *record;
    if (Idle(b) || !UnderJumpRoots(b.component->gameObject())) continue;
    const Transform& transform = b.component->gameObject().transform();
    const Vec3 position = transform.position();
    const Quat rotation = transform.rotation();
    b.syncedVersion = transform.version();
    b.moved = false;
    PlaceBodyAtTransform(b, position, rotation, /*jump=*/true);
  }
  jumped_.clear();
  for (auto& record : colliders_) {
    ColliderRecord& c = *record;
    const Collider& component = *c.component;
    if (!UnderJumpRoots(component.gameObject())) continue;
    if (c.attachment == Attachment::Static) {
      const Transform& transform = component.gameObject().transform();
      c.syncedPosition = transform.position();
      c.syncedRotation = transform.rotation();
      c.syncedVersion = transform.version();
      const btTransform offset(btQuaternion::getIdentity(), ToBt(Scale(component.center(), c.builtScale)));
      PlaceObject(c, ToBt(c.syncedPosition, c.syncedRotation) * offset, /*jump=*/true);
    } else if (c.attachment == Attachment::Body && c.chain.size() > 1) {
      PlaceOnBody(c, /*sweep=*/false);
    }
    c.moved = false;
    MarkFresh(c);
    jumped_.push_back(&c);
  }
  if (jumped_.empty()) return;
  std::sort(jumped_.begin(), jumped_.end());
  std::erase_if(pairs_, [&](const OverlapPair& p) {
    return std::binary_search(jumped_.begin(), jumped_.end(), p.a) ||
           std::binary_search(jumped_.begin(), jumped_.end(), p.b);
  });
}

void PhysicsScene::RemakeLooks() {
  // As much room as the collider list keeps (the colliders a death switches on counted).
  if (looks_.capacity() < colliders_.capacity()) looks_.reserve(colliders_.capacity());
  looks_.resize(colliders_.size());
  // A collider still in its place keeps its look: attaching or detaching it changes nothing the
  // take-over reads while its object stays as it was (a kill attaches a dozen of a level's hundreds).
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const ColliderRecord* record = colliders_[i].get();
    const Transform* own = &record->component->gameObject().transform();
    if (looks_[i].record != record || looks_[i].own != own) looks_[i] = {record, own, ~0u, ~0u};
  }
  looksVersion_ = collidersVersion_;
}

void PhysicsScene::TakeOverTransforms(bool checkScale) {
  if (looksVersion_ != collidersVersion_ || looks_.size() != colliders_.size()) RemakeLooks();
  const std::uint64_t collidersBefore = collidersVersion_;
  // Colliders first: a re-parenting or a new scale may move them to another body or rebuild one.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    // A re-parenting anywhere along its chain, a new scale above it or a move all change the
    // version of its object's transform (read when last looked at, so the next change shows).
    ColliderLook& look = looks_[i];
    const std::uint32_t version = look.own->version();
    if (version == look.looked && (!checkScale || version == look.scaleLooked)) continue;
    ColliderRecord& c = *colliders_[i];
    if (!ChainIntact(c)) {
      Reattach(c);
      continue;
    }
    if (checkScale && c.attachment != Attachment::Parked) {
      const Vec3 scale = look.own->lossyScale();
      if (!(scale == c.builtScale)) {
        MarkColliderMoved(c);
        Detach(c, /*rebuildBody=*/true);
        BuildSolid(c);
        Attach(c);
        MarkFresh(c);
        continue;
      }
    }
    // Kept only from a current transform, whose next change shows in its version. The scale's
    // take-over reads the pose anyway (the scale above did for all but waiting colliders); the others
    // leave a moving collider's pose unread, as it may change again before anyone reads it.
    if (checkScale) (void)look.own->position();
    if (look.own->current()) {
      look.looked = version;
      if (checkScale) look.scaleLooked = version;
    }
    if (c.attachment == Attachment::Static) {
      const Transform& transform = c.component->gameObject().transform();
      if (transform.version() == c.syncedVersion) continue;  // not moved since the last look
      const Vec3 position = transform.position();
      c.syncedVersion = transform.version();
      const Quat rotation = transform.rotation();
      if (position == c.syncedPosition && rotation == c.syncedRotation) continue;
      MarkColliderMoved(c);
      c.syncedPosition = position;
      c.syncedRotation = rotation;
      const btTransform offset(btQuaternion::getIdentity(), ToBt(Scale(c.component->center(), c.builtScale)));
      PlaceObject(c, ToBt(position, rotation) * offset);
    } else if (c.attachment == Attachment::Body && c.chain.size() > 1) {
      PlaceOnBody(c, /*sweep=*/true);
    }
  }

  // A collider attached or detached on the way: every one is looked over next time.
  if (collidersVersion_ != collidersBefore) looksVersion_ = 0;

  // After the colliders: attaching one may take a body into the world.
  if (watchedDirty_) RefreshWatched();
  for (BodyRecord* b : watched_) TakeOverBody(*b);
  if (jointsDirty_) LinkJoints();
}

void PhysicsScene::TakeOverBody(BodyRecord& b) {
  const Transform& transform = b.component->gameObject().transform();
  if (transform.version() == b.syncedVersion) return;  // not moved since the last look
  const Vec3 position = transform.position();
  const Quat rotation = transform.rotation();
  b.syncedVersion = transform.version();
  if (position == b.syncedPosition && rotation == b.syncedRotation) return;
  MarkBodyMoved(b);
  PlaceBodyAtTransform(b, position, rotation);
}

void PhysicsScene::RefreshWatched() {
  watchedDirty_ = false;
  watched_.clear();
  for (auto& body : bodies_) {
    if (!Idle(*body)) watched_.push_back(body.get());
  }
}

void PhysicsScene::AfterStep(float dt) {
  if (writeOrderDirty_) RefreshWriteOrder();
  staleReach_ = 0;
  for (BodyRecord* b : writeOrder_) {
    const btTransform& now = b->body->getWorldTransform();
    if (now == b->current) {
      b->previous = b->current;
      continue;
    }
    b->previous = b->current;
    b->current = now;
    if (!b->component->interpolate()) WriteTransform(*b, now);
    const btRigidBody& body = *b->body;
    const btScalar travel =
        (body.getLinearVelocity().length() + body.getAngularVelocity().length() * b->reach) * dt;
    staleReach_ = std::max(staleReach_, travel);
    for (ColliderRecord* solid : b->solids) MarkStepped(*solid);
    for (ColliderRecord* trigger : b->triggers) {
      MarkStepped(*trigger);
      PlaceObject(*trigger, now * trigger->local);
    }
  }
}

}  // namespace engine::physics
