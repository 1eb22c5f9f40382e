#pragma once
// Bullet's narrowphase, passing by pairs that cannot touch (internal to physics/).
//
// The broadphase pairs bodies whose axis-aligned boxes meet. Between the limbs of a falling ragdoll
// that is most of them (an arm hangs beside the chest, a shin beside the other), and almost none of
// those touch: Bullet's exact test (GJK) finds them apart at every step. A pair whose shapes' own
// boxes, turned with the shapes, are apart by more than the distance at which Bullet keeps a contact,
// and whose contact lists are empty, would come out of that test as it went in. Such a pair is left
// as it stands, so the step's result is the same to the bit.
#include <cstdint>

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

// Gives `dispatcher` the near callback below.
void PassPairsApart(btCollisionDispatcher& dispatcher);

// Bullet's near callback: the default one, unless the pair is one of the above.
void NearCallbackPassingPairsApart(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info);

// Pairs passed by since the program started, for tests and benchmarks.
std::uint64_t PairsPassed();

// The test itself: two convex shapes at `a` and `b`, their boxes grown by `slack`, are apart.
bool BoxesApart(const btCollisionShape& shapeA, const btTransform& a, const btCollisionShape& shapeB,
                const btTransform& b, btScalar slack);

}  // namespace engine::physics
