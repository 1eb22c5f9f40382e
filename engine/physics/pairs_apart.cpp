#include "engine/physics/pairs_apart.h"

namespace engine::physics {
namespace {

// Slack beyond the contact distance: rounding in the boxes' corners is far below it.
constexpr btScalar kRoundingSlack = btScalar(1e-3);

// The physics runs on one thread.
std::uint64_t g_pairsPassed = 0;
btManifoldArray g_manifolds;  // a pair's contact lists, room made when installed

// An oriented box: the shape's own box (margin included) in world space.
struct OrientedBox {
  btVector3 centre;
  btVector3 half;
  btMatrix3x3 basis;
};

OrientedBox BoxOf(const btCollisionShape& shape, const btTransform& frame) {
  btVector3 min, max;
  shape.getAabb(btTransform::getIdentity(), min, max);
  return {frame(btScalar(0.5) * (min + max)), btScalar(0.5) * (max - min), frame.getBasis()};
}

// Whether the pair's contact lists are all empty (and there is at least one): a pair with contacts
// must be tested, since the test is what lets them go.
bool NoContactsKept(btCollisionAlgorithm& algorithm, btScalar& breakingThreshold) {
  btManifoldArray& manifolds = g_manifolds;
  manifolds.resize(0);
  algorithm.getAllContactManifolds(manifolds);
  if (manifolds.size() == 0) return false;
  breakingThreshold = 0;
  for (int i = 0; i < manifolds.size(); ++i) {
    if (manifolds[i]->getNumContacts() != 0) return false;
    breakingThreshold = btMax(breakingThreshold, manifolds[i]->getContactBreakingThreshold());
  }
  return true;
}

}  // namespace

std::uint64_t PairsPassed() { return g_pairsPassed; }

void PassPairsApart(btCollisionDispatcher& dispatcher) {
  // A pair of convex shapes has one contact list: the room is made once, not in a step.
  if (g_manifolds.capacity() < 4) g_manifolds.reserve(4);
  dispatcher.setNearCallback(NearCallbackPassingPairsApart);
}

bool BoxesApart(const btCollisionShape& shapeA, const btTransform& a, const btCollisionShape& shapeB,
                const btTransform& b, btScalar slack) {
  const OrientedBox boxA = BoxOf(shapeA, a);
  const OrientedBox boxB = BoxOf(shapeB, b);
  // B in A's frame: its centre and its axes.
  const btVector3 t = boxA.basis.transpose() * (boxB.centre - boxA.centre);
  const btMatrix3x3 r = boxA.basis.transposeTimes(boxB.basis);
  const btMatrix3x3 absR = r.absolute();
  // The faces' axes of both boxes: enough to tell most pairs apart, and never wrong when it does.
  for (int i = 0; i < 3; ++i) {
    const btScalar reach = boxA.half[i] + absR[i].dot(boxB.half) + slack;
    if (btFabs(t[i]) > reach) return true;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar along = t.x() * r[0][j] + t.y() * r[1][j] + t.z() * r[2][j];
    const btScalar reach = boxB.half[j] + absR[0][j] * boxA.half.x() + absR[1][j] * boxA.half.y() +
                           absR[2][j] * boxA.half.z() + slack;
    if (btFabs(along) > reach) return true;
  }
  return false;
}

void NearCallbackPassingPairsApart(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
  // A pair's first look always goes to Bullet: it makes the contact list, in Bullet's order.
  if (pair.m_algorithm != nullptr && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btCollisionShape& shapeA = *a->getCollisionShape();
    const btCollisionShape& shapeB = *b->getCollisionShape();
    btScalar breakingThreshold = 0;
    if (shapeA.isConvex() && shapeB.isConvex() && NoContactsKept(*pair.m_algorithm, breakingThreshold) &&
        BoxesApart(shapeA, a->getWorldTransform(), shapeB, b->getWorldTransform(),
                   breakingThreshold + kRoundingSlack)) {
      ++g_pairsPassed;
      return;
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine::physics
