// Trigger contacts: which pairs overlap, which of them began, and their delivery.
//
// A round tests the colliders that need it — after a physics step those whose body the step moved,
// and at any test the colliders that moved by their transforms or joined since the last one. A pair
// in which neither collider moved stands as it was: a trigger at rest among bodies at rest costs
// nothing. Each tester gathers the
// colliders near the path it swept from the broadphase and tests the solids exactly. Overlaps of
// testers are replaced by what the round found; other overlaps stand. A found pair that was not
// overlapping before begins, and its contact is delivered after the round: in the order the movers
// reached them along their paths (the moment of first contact within the round's moves; ties by the
// colliders' ids), so a bullet that enters a head and a body in one frame meets the one it reaches
// first, whatever order the colliders were created in.
#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {
namespace {

struct CollectProxies final : btBroadphaseAabbCallback {
  explicit CollectProxies(std::vector<btCollisionObject*>& out) : out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<btCollisionObject*>& out_;
};

struct CollectTriggers final : btDbvt::ICollide {
  explicit CollectTriggers(std::vector<ColliderRecord*>& out) : out_(out) {}
  void Process(const btDbvtNode* leaf) override { out_.push_back(static_cast<ColliderRecord*>(leaf->data)); }
  std::vector<ColliderRecord*>& out_;
};

void SweptAabb(const ShapeDims& dims, const btTransform& t0, const btTransform& t1, btVector3& min,
               btVector3& max) {
  ShapeAabb(dims, t1, min, max);
  if (t0 == t1) return;
  btVector3 min0, max0;
  ShapeAabb(dims, t0, min0, max0);
  min.setMin(min0);
  max.setMax(max0);
}

bool AabbsMeet(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
  return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
         minA.z() <= maxB.z() && maxA.z() >= minB.z();
}

}  // namespace

void PhysicsScene::KeepRoomForColliders() {
  // The spare records are the colliders a death will switch on.
  const std::size_t colliders = colliders_.size() + spareColliders_.size();
  if (testers_.capacity() >= colliders) return;
  const std::size_t room = 2 * colliders;
  colliders_.reserve(room);
  for (auto* list : {&pairs_, &found_, &merged_}) list->reserve(room);
  for (auto* list : {&testers_, &triggerCandidates_, &flagged_}) list->reserve(room);
  for (auto* list : {&begins_, &delivering_}) list->reserve(room);
  candidates_.reserve(room);
}

void PhysicsScene::RunContactRound(bool full) {
  if (triggerCount_ == 0) {
    ClearMoveFlags();
    return;
  }
  ++round_;
  testers_.clear();
  // In the order of the collider list, as when every record was looked at: the broadphase boxes
  // are moved in that order, and Bullet's trees (and so its pairs) depend on it.
  auto bySlot = [](const auto* x, const auto* y) { return x->slot < y->slot; };
  std::sort(flagged_.begin(), flagged_.end(), bySlot);
  std::sort(movedBodies_.begin(), movedBodies_.end(), bySlot);
  for (ColliderRecord* record : flagged_) {
    ColliderRecord& c = *record;
    if (c.attachment == Attachment::Parked) continue;
    if (c.moved || c.fresh || (full && c.stepped)) {
      c.round = round_;
      testers_.push_back(&c);
    }
  }
  if (testers_.empty()) {
    ClearMoveFlags();
    return;
  }

  // Moved objects' broadphase boxes cover their whole path for this round, so a tester also finds
  // what crossed its way.
  WidenProxies(true);
  found_.clear();
  for (ColliderRecord* tester : testers_) {
    const btTransform t1 = FrameNow(*tester);
    const btTransform t0 = tester->moved ? tester->sweepFrom : t1;
    btVector3 tMin, tMax;
    SweptAabb(tester->dims, t0, t1, tMin, tMax);
    const btVector3 stale(staleReach_, staleReach_, staleReach_);
    if (!tester->trigger) {
      // A solid begins contacts with triggers only.
      triggerCandidates_.clear();
      if (triggerTree_.m_root != nullptr) {
        CollectTriggers collect(triggerCandidates_);
        triggerTree_.collideTVNoStackAlloc(
            triggerTree_.m_root, btDbvtVolume::FromMM(tMin - stale, tMax + stale), triggerStack_, collect);
      }
      for (ColliderRecord* trigger : triggerCandidates_) ConsiderPair(*tester, t0, t1, tMin, tMax, *trigger);
      continue;
    }
    candidates_.clear();
    CollectProxies collect(candidates_);
    broadphase_->aabbTest(tMin - stale, tMax + stale, collect);
    for (btCollisionObject* object : candidates_) {
      if (object->getUserIndex() == kProxyBody) {
        for (ColliderRecord* solid : static_cast<BodyRecord*>(object->getUserPointer())->solids) {
          ConsiderPair(*tester, t0, t1, tMin, tMax, *solid);
        }
      } else if (object->getUserIndex() == kProxyCollider) {
        ConsiderPair(*tester, t0, t1, tMin, tMax, *static_cast<ColliderRecord*>(object->getUserPointer()));
      }
    }
  }
  WidenProxies(false);

  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const OverlapPair& x, const OverlapPair& y) { return x.key == y.key; }),
               found_.end());
  merged_.clear();
  const std::size_t firstBegin = begins_.size();
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < found_.size()) {
    if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
      const OverlapPair& old = pairs_[i++];
      if (old.a->round != round_ && old.b->round != round_) merged_.push_back(old);  // not retested: stands
    } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
      const OverlapPair& now = found_[j++];
      // A pair met only along the way begins, but is not kept: nothing would test it again.
      if (now.atEnd) merged_.push_back(now);
      begins_.push_back(
          {Ref<Collider>(now.a->component), Ref<Collider>(now.b->component), now.firstContact, now.key});
    } else {
      if (found_[j].atEnd) merged_.push_back(found_[j]);
      ++i;
      ++j;
    }
  }
  pairs_.swap(merged_);
  std::sort(begins_.begin() + static_cast<std::ptrdiff_t>(firstBegin), begins_.end(),
            [](const Begin& x, const Begin& y) {
              return x.firstContact != y.firstContact ? x.firstContact < y.firstContact : x.key < y.key;
            });
  ClearMoveFlags();
}

void PhysicsScene::ConsiderPair(ColliderRecord& tester, const btTransform& t0, const btTransform& t1,
                                const btVector3& tMin, const btVector3& tMax, ColliderRecord& other) {
  if (&other == &tester) return;
  if (other.round == round_ && other.id < tester.id) return;  // that tester takes this pair
  if (!tester.trigger && !other.trigger) return;
  if (tester.body == nullptr && other.body == nullptr) return;
  if (tester.body != nullptr && tester.body == other.body) return;
  const btTransform o1 = FrameNow(other);
  const btTransform o0 = other.moved ? other.sweepFrom : o1;
  btVector3 oMin, oMax;
  SweptAabb(other.dims, o0, o1, oMin, oMax);
  if (!AabbsMeet(tMin, tMax, oMin, oMax)) return;
  const std::optional<btScalar> firstContact =
      SweptShapesFirstContact(tester.dims, t0, t1, other.dims, o0, o1);
  if (!firstContact) return;
  OverlapPair pair;
  pair.firstContact = *firstContact;
  const bool stood = t0 == t1 && o0 == o1;
  pair.atEnd = stood || ShapesOverlap(tester.dims, t1, other.dims, o1);
  pair.key = PairKey(tester.id, other.id);
  pair.a = tester.id < other.id ? &tester : &other;
  pair.b = tester.id < other.id ? &other : &tester;
  found_.push_back(pair);
}

void PhysicsScene::WidenProxies(bool widen) {
  btVector3 min, max, min0, max0;
  for (BodyRecord* record : movedBodies_) {
    BodyRecord& b = *record;
    if (!b.moved || !b.inWorld || b.solids.empty()) continue;
    btCollisionObject* object = b.body.get();
    if (widen) {
      const btCollisionShape* shape = b.body->getCollisionShape();
      shape->getAabb(b.body->getWorldTransform(), min, max);
      shape->getAabb(b.sweepFrom, min0, max0);
      min.setMin(min0);
      max.setMax(max0);
      if (b.parked && Quiet()) {
        MoveUnpairedBox(*object, min, max);
      } else {
        broadphase_->setAabb(object->getBroadphaseHandle(), min, max, dispatcher_.get());
      }
    } else {
      RefitBody(b);
    }
  }
  for (ColliderRecord* c : testers_) {
    if (!c->moved || !c->inWorld || !c->object) continue;
    if (widen) {
      SweptAabb(c->dims, c->sweepFrom, c->object->getWorldTransform(), min, max);
      if (c->trigger) {
        // Left larger afterwards: looking finds more, never less.
        MoveUnpairedBox(*c->object, min, max);
        FitTriggerLeaf(*c, min, max);
      } else {
        broadphase_->setAabb(c->object->getBroadphaseHandle(), min, max, dispatcher_.get());
      }
    } else if (!c->trigger) {
      dynamics_->updateSingleAabb(c->object.get());
    }
  }
}

void PhysicsScene::ForgetPairs(const ColliderRecord& c) {
  std::erase_if(pairs_, [&](const OverlapPair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsScene::ClearMoveFlags() {
  for (ColliderRecord* record : flagged_) {
    record->moved = false;
    record->fresh = false;
    record->stepped = false;
    record->flagged = false;
  }
  flagged_.clear();
  for (BodyRecord* record : movedBodies_) {
    record->moved = false;
    record->listedMoved = false;
  }
  movedBodies_.clear();
}

void PhysicsScene::Deliver() {
  if (begins_.empty()) return;
  delivering_.swap(begins_);
  // By index, with every reference checked again: handlers may disable, remove or create anything.
  for (std::size_t i = 0; i < delivering_.size(); ++i) {
    Collider* a = delivering_[i].a.Get();
    Collider* b = delivering_[i].b.Get();
    // A collider switched off by an earlier handler takes part in no further contact.
    if (a == nullptr || b == nullptr || a->record_ == nullptr || b->record_ == nullptr) continue;
    const Ref<Collider> refA(a), refB(b);
    Rigidbody* bodyA = a->attachedRigidbody();
    Rigidbody* bodyB = b->attachedRigidbody();
    const Ref<GameObject> objectA(&a->gameObject()), objectB(&b->gameObject());
    const Ref<GameObject> bodyObjectA(bodyA ? &bodyA->gameObject() : nullptr);
    const Ref<GameObject> bodyObjectB(bodyB ? &bodyB->gameObject() : nullptr);
    auto send = [&](const Ref<GameObject>& target, const Ref<Collider>& other) {
      if (GameObject* o = target.Get()) {
        if (Collider* c = other.Get()) world_.SendTriggerEnter(*o, *c);
      }
    };
    send(objectA, refB);
    if (bodyObjectA.Get() != objectA.Get()) send(bodyObjectA, refB);
    send(objectB, refA);
    if (bodyObjectB.Get() != objectB.Get()) send(bodyObjectB, refA);
  }
  delivering_.clear();
}

}  // namespace engine::physics
