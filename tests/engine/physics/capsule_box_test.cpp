/*
 * Tests the capsule against box contact in two stages: the pure geometry, then whole simulations.
 * NearestOnSegmentToBox finds the point of the capsule's axis nearest to the box, and ContactAt
 * turns that point, the radius and the margin into a normal, a point on the box and a signed
 * distance. Bullet's own GJK/EPA result is the reference over random poses. The Drop helper then
 * installs the test in a dispatcher and lets capsules fall onto a floor.
 */
#include "engine/physics/capsule_box.h"

#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/bare_bullet_world.h"

namespace engine::physics {
namespace {

TEST(CapsuleBox, TheSegmentsNearestPointToABox) {
  const btVector3 half(1, 0.5, 2);
  struct Case {
    const char* what;
    btVector3 from, to;
    btScalar t, distance;
  };
  // Where several points are equally near, the smallest t is expected. Past the corner, z = 3 - 6t
  // comes level with the box's end at z = 2 when t = 1/6, and the distance stays sqrt(2) from
  // there on. Across the edge, t = 0.375 gives (1.25, 0.75), which is 0.25 off the edge (1, 0.5)
  // on both axes. Through the box, t is where the segment enters, at x = -1.
  const Case cases[] = {
      {"above the top face, along it: its first end", {-0.5, 1.5, 0}, {0.5, 1.5, 0}, 0, 1},
      {"falling onto the top face", {0, 3, 0}, {0, 1, 0}, 1, 0.5},
      {"across an edge", {2, 0, 0}, {0, 2, 0}, 0.375, btSqrt(btScalar(0.125))},
      {"past a corner", {2, 1.5, 3}, {2, 1.5, -3}, 1.0 / 6, btSqrt(btScalar(2))},
      {"through the box", {-3, 0, 0}, {3, 0, 0}, 1.0 / 3, 0},
      {"a point beside a face", {1.25, 0, 0}, {1.25, 0, 0}, 0, 0.25},
  };
  for (const Case& c : cases) {
    const SegmentBoxNearest got = NearestOnSegmentToBox(c.from, c.to, half);
    EXPECT_NEAR(got.t, c.t, 1e-5) << c.what;
    EXPECT_NEAR(got.distance, c.distance, 1e-5) << c.what;
  }
}

// Bullet's general test (GJK, EPA when they overlap) between a capsule and a box.
btScalar GjkDistance(const btCapsuleShape& capsule, const btTransform& atCapsule, const btBoxShape& box,
                     const btTransform& atBox, btVector3& normalOnBox) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector gjk(&capsule, &box, &simplex, &depth);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = atCapsule;
  input.m_transformB = atBox;
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  // As the box is shape B, the normal points from the box towards the capsule, in world space; the
  // distance is negative when they overlap.
  normalOnBox = out.m_normalOnBInWorld;
  return out.m_distance;
}

TEST(CapsuleBox, AgreesWithBulletsGeneralTestOnTheNearestContact) {
  // The fixed seed repeats the same poses on each run of one build; the distribution's output is
  // up to the standard library, so the counts checked at the end can differ elsewhere.
  std::mt19937 random(7);
  std::uniform_real_distribution<btScalar> unit(-1, 1);
  const btBoxShape box(btVector3(0.18, 0.12, 0.1));  // a chest: its margin is the default 0.04
  const btCapsuleShapeX capsule(0.06, 0.3);          // an upper arm
  int near = 0;
  int overlapping = 0;
  for (int i = 0; i < 400; ++i) {
    const btTransform atBox(btQuaternion(btVector3(unit(random), unit(random), unit(random)).normalized(),
                                         unit(random) * SIMD_PI),
                            btVector3(0, 0, 0));
    const btTransform atCapsule(btQuaternion(btVector3(unit(random), unit(random), unit(random)).normalized(),
                                             unit(random) * SIMD_PI),
                                btVector3(unit(random), unit(random), unit(random)) * btScalar(0.45));
    btVector3 gjkNormal;
    const btScalar gjk = GjkDistance(capsule, atCapsule, box, atBox, gjkNormal);
    // Ours, in the box's frame.
    const btTransform inBox = atBox.inverseTimes(atCapsule);
    // An X capsule's axis is its local x, so column 0 of the basis is its direction. The half
    // height of 0.15 leaves out the round ends, which the radius adds later.
    const btVector3 halfAxis = inBox.getBasis().getColumn(0) * capsule.getHalfHeight();
    const btVector3 from = inBox.getOrigin() - halfAxis;
    const btVector3 to = inBox.getOrigin() + halfAxis;
    // The box is handled as a smaller core with a rounded margin around it, so the margin goes to
    // ContactAt separately and must not be counted in these extents too.
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    const SegmentBoxNearest nearest = NearestOnSegmentToBox(from, to, core);
    // Deeper than the two margins, Bullet's EPA and our face-push need not agree on the way out.
    if (nearest.distance < btScalar(1e-4) || gjk > btScalar(0.1)) continue;
    const CapsuleBoxContact ours =
        ContactAt(from.lerp(to, nearest.t), capsule.getRadius(), core, box.getMargin());
    EXPECT_NEAR(ours.distance, gjk, 2e-3) << "pose " << i;
    // This close to touching, only the distance is compared. Elsewhere our normal, which is in the
    // box's frame, is turned into world space first; a dot product above 0.99 allows about 8
    // degrees between the two.
    if (btFabs(gjk) > btScalar(0.005)) {
      EXPECT_GT((atBox.getBasis() * ours.normal).dot(gjkNormal), 0.99) << "pose " << i;
    }
    ++near;
    if (gjk < 0) ++overlapping;
  }
  EXPECT_GT(near, 60);  // the poses compared: near, touching and overlapping ones
  EXPECT_GT(overlapping, 20);
}

TEST(CapsuleBox, ASegmentThroughTheCoreIsPushedOutThroughTheNearestFace) {
  const btVector3 core(1, 0.5, 2);
  // Lying in the box just below its top face, a little off centre.
  const CapsuleBoxContact c = ContactAt(btVector3(0.2, 0.4, 0), 0.1, core, 0.04);
  // The point is 0.1 below the top face, 0.8 from the nearest x face and 2 from either z face, so
  // it leaves through +y. The contact lies on the margin's surface, 0.5 + 0.04, and the depth adds
  // up the way to the face, the radius and the margin.
  EXPECT_NEAR(c.normal.y(), 1, 1e-6);
  EXPECT_NEAR(c.onBox.y(), 0.54, 1e-6);
  EXPECT_NEAR(c.distance, -(0.1 + 0.1 + 0.04), 1e-6);
}

// A capsule dropped onto a floor box, lying or upright, with the floor made before or after it (the
// pair's two ways round).
class Drop {
 public:
  Drop(std::unique_ptr<btCollisionShape> shape, const btTransform& at, bool floorFirst)
      : shape_(std::move(shape)), floorShape_(btVector3(5, 0.5, 5)) {
    // Bullet keeps the algorithm it chose for a pair, so the test is installed before any step can
    // create one.
    UseCapsuleBoxTest(bullet_.dispatcher());
    floor_ = std::make_unique<btRigidBody>(0, nullptr, &floorShape_);
    // Half a unit thick either way and centred at -0.5, the floor has its top at y = 0, so resting
    // heights read directly as capsule sizes.
    floor_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5, 0)));
    btVector3 inertia;
    shape_->calculateLocalInertia(2, inertia);
    body_ = std::make_unique<btRigidBody>(2, nullptr, shape_.get(), inertia);
    body_->setWorldTransform(at);
    if (floorFirst) bullet_.world().addRigidBody(floor_.get());
    bullet_.world().addRigidBody(body_.get());
    if (!floorFirst) bullet_.world().addRigidBody(floor_.get());
  }
  // The bodies are destroyed before the world, whose destructor would otherwise still reach them
  // through its object list.
  ~Drop() {
    bullet_.world().removeRigidBody(body_.get());
    bullet_.world().removeRigidBody(floor_.get());
  }
  void Steps(int n) { bullet_.Step(n); }
  const btRigidBody& body() const { return *body_; }
  int contactPoints() const { return bullet_.ContactPoints(); }

 private:
  // Declared first so that it is destroyed last; the shapes likewise come before the bodies that
  // point to them.
  testing::BareBulletWorld bullet_;
  std::unique_ptr<btCollisionShape> shape_;
  btBoxShape floorShape_;
  std::unique_ptr<btRigidBody> floor_;
  std::unique_ptr<btRigidBody> body_;
};

TEST(CapsuleBox, ADroppedCapsuleComesToRestOnTheFloor) {
  const btTransform lying(btQuaternion::getIdentity(), btVector3(0.3, 0.6, -0.2));
  const btTransform upright(btQuaternion::getIdentity(), btVector3(0, 1, 0));
  for (const bool floorFirst : {true, false}) {
    SCOPED_TRACE(floorFirst ? "the floor made first" : "the capsule made first");
    {
      Drop drop(std::make_unique<btCapsuleShapeX>(0.08, 0.44), lying, floorFirst);
      // Three seconds: the fall of 0.52 takes about a third of a second, and the rest lets the
      // capsule settle.
      drop.Steps(150);
      const btTransform& at = drop.body().getWorldTransform();
      EXPECT_NEAR(at.getOrigin().y(), 0.08, 0.01);
      EXPECT_NEAR(at.getOrigin().x(), 0.3, 0.01);  // it lies still where it fell
      // Tipping or turning sideways would shrink this component; rolling about its own axis would
      // not.
      EXPECT_GT(btFabs(at.getBasis().getColumn(0).x()), 0.999);
      EXPECT_GE(drop.contactPoints(), 2);  // on both its ends
    }
    {
      Drop drop(std::make_unique<btCapsuleShape>(0.08, 0.44), upright, floorFirst);
      drop.Steps(50);
      // Still upright, standing on its lower end.
      EXPECT_NEAR(drop.body().getWorldTransform().getOrigin().y(), 0.22 + 0.08, 0.01);
    }
  }
}

TEST(CapsuleBox, ACapsuleInACompoundShapeStandsOnTheFloor) {
  // A character's main body: its capsule raised so that its foot is at the body's origin.
  auto compound = std::make_unique<btCompoundShape>();
  // Half of 1.2 plus the radius 0.3 is 0.9, the height the child is raised by. The compound holds
  // only a raw pointer to the capsule, so this owner has to outlive the drop.
  auto capsule = std::make_unique<btCapsuleShape>(0.3, 1.2);
  compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9, 0)), capsule.get());
  Drop drop(std::move(compound), btTransform(btQuaternion::getIdentity(), btVector3(1, 0.2, 0)),
            /*floorFirst=*/true);
  drop.Steps(50);
  EXPECT_NEAR(drop.body().getWorldTransform().getOrigin().y(), 0, 0.01);
  EXPECT_GE(drop.contactPoints(), 1);
}

}  // namespace
}  // namespace engine::physics
