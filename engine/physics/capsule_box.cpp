#include "engine/physics/capsule_box.h"

#include <algorithm>
#include <new>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace engine::physics {
namespace {

// Below this a segment point counts as on the core box: the direction out of it is the nearest face's.
constexpr btScalar kOnCore = btScalar(1e-6);
// An end of the segment this close (along it) to the nearest point is that point.
constexpr btScalar kSameT = btScalar(1e-3);

btVector3 ClampToBox(const btVector3& p, const btVector3& half) {
  return btVector3(btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
                   btClamped(p.z(), -half.z(), half.z()));
}

// A point of the segment inside the core box, or the whole segment through it: pushed out through the
// face that needs the least, at the end of the segment that lies deepest below that face.
CapsuleBoxContact DeepContact(const btVector3& from, const btVector3& to, btScalar radius,
                              const btVector3& core, btScalar margin) {
  btScalar leastPush = BT_LARGE_FLOAT;
  int axis = 0;
  btScalar side = 1;
  for (int i = 0; i < 3; ++i) {
    for (const btScalar s : {btScalar(1), btScalar(-1)}) {
      const btScalar push = core[i] - std::min(s * from[i], s * to[i]);
      if (push < leastPush) {
        leastPush = push;
        axis = i;
        side = s;
      }
    }
  }
  const btVector3& deepest = side * from[axis] <= side * to[axis] ? from : to;
  btVector3 normal(0, 0, 0);
  normal[axis] = side;
  btVector3 onBox = ClampToBox(deepest, core);
  onBox[axis] = side * (core[axis] + margin);
  return {normal, onBox, -(leastPush + radius + margin)};
}

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, bool swapped)
      : btActivatingCollisionAlgorithm(info, body0, body1), swapped_(swapped) {
    const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
    // The contact list is always the capsule's against the box's, whichever way the pair came.
    if (m_dispatcher->needsCollision(capsule, box)) manifold_ = m_dispatcher->getNewManifold(capsule, box);
  }
  ~CapsuleBoxAlgorithm() override {
    if (manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
  }
  CapsuleBoxAlgorithm(const CapsuleBoxAlgorithm&) = delete;
  CapsuleBoxAlgorithm& operator=(const CapsuleBoxAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    if (manifold_ == nullptr) return;
    const btCollisionObjectWrapper& capsuleWrap = *(swapped_ ? body1 : body0);
    const btCollisionObjectWrapper& boxWrap = *(swapped_ ? body0 : body1);
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap.getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(boxWrap.getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform& boxFrame = boxWrap.getWorldTransform();
    const btTransform inBox = boxFrame.inverseTimes(capsuleWrap.getWorldTransform());
    const btVector3 halfAxis = inBox.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const btVector3 from = inBox.getOrigin() - halfAxis;
    const btVector3 to = inBox.getOrigin() + halfAxis;
    const btScalar radius = capsule.getRadius();
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    const btScalar margin = box.getMargin();
    const btScalar reach = manifold_->getContactBreakingThreshold();
    // Contacts are reported on the box: the contact list's second body, its normal towards the capsule.
    auto report = [&](const CapsuleBoxContact& c) {
      if (c.distance <= reach)
        result->addContactPoint(boxFrame.getBasis() * c.normal, boxFrame(c.onBox), c.distance);
    };

    const SegmentBoxNearest nearest = NearestOnSegmentToBox(from, to, core);
    if (nearest.distance <= kOnCore) {
      report(DeepContact(from, to, radius, core, margin));
    } else if (nearest.distance - radius - margin <= reach) {
      report(ContactAt(from.lerp(to, nearest.t), radius, core, margin));
      if (capsule.getHalfHeight() > 0) {  // a capsule without length is a ball: its one point is all
        if (nearest.t > kSameT) report(ContactAt(from, radius, core, margin));
        if (nearest.t < 1 - kSameT) report(ContactAt(to, radius, core, margin));
      }
    }
    if (manifold_->getNumContacts() != 0) result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // no continuous test: as Bullet's own convex pairs without a motion threshold
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ != nullptr) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool swapped_;
};

struct CreateCapsuleBox final : btCollisionAlgorithmCreateFunc {
  explicit CreateCapsuleBox(bool swapped) { m_swapped = swapped; }
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override {
    void* room = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (room) CapsuleBoxAlgorithm(info, body0, body1, m_swapped);
  }
};

// The dispatcher keeps pointers to these for as long as it lives.
CreateCapsuleBox g_capsuleAgainstBox(/*swapped=*/false);
CreateCapsuleBox g_boxAgainstCapsule(/*swapped=*/true);

}  // namespace

void UseCapsuleBoxTest(btCollisionDispatcher& dispatcher) {
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &g_capsuleAgainstBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &g_boxAgainstCapsule);
}

SegmentBoxNearest NearestOnSegmentToBox(const btVector3& from, const btVector3& to, const btVector3& half) {
  // The squared distance from the box is a quadratic in t between the t at which the segment crosses
  // one of the box's face planes: its least on each piece is found in closed form.
  const btVector3 d = to - from;
  btScalar cuts[8] = {0, 1};  // 1 stays last: the planes' t lie between
  int n = 2;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const btScalar plane : {-half[i], half[i]}) {
      const btScalar t = (plane - from[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      // Kept in order as they come: at most six.
      int at = n++;
      for (; at > 1 && cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
      cuts[at] = t;
    }
  }
  SegmentBoxNearest best{0, BT_LARGE_FLOAT};
  btScalar bestSquared = BT_LARGE_FLOAT;
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar a = cuts[k];
    const btScalar b = cuts[k + 1];
    const btVector3 middle = from + d * (btScalar(0.5) * (a + b));
    btScalar square = 0;
    btScalar linear = 0;
    for (int i = 0; i < 3; ++i) {
      btScalar offset;
      if (middle[i] > half[i]) {
        offset = from[i] - half[i];
      } else if (middle[i] < -half[i]) {
        offset = from[i] + half[i];
      } else {
        continue;
      }
      square += d[i] * d[i];
      linear += 2 * d[i] * offset;
    }
    const btScalar t = square > 0 ? btClamped(-linear / (2 * square), a, b) : a;
    const btVector3 p = from + d * t;
    const btScalar squared = (p - ClampToBox(p, half)).length2();
    if (squared < bestSquared) {
      bestSquared = squared;
      best.t = t;
    }
  }
  best.distance = btSqrt(bestSquared);
  return best;
}

CapsuleBoxContact ContactAt(const btVector3& point, btScalar radius, const btVector3& core, btScalar margin) {
  const btVector3 nearest = ClampToBox(point, core);
  const btVector3 out = point - nearest;
  const btScalar length = out.length();
  if (length <= kOnCore) return DeepContact(point, point, radius, core, margin);
  const btVector3 normal = out / length;
  return {normal, nearest + normal * margin, length - radius - margin};
}

}  // namespace engine::physics
