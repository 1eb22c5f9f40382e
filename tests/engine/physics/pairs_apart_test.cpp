/*
 * Checks a quick test that tells whether two shapes' boxes stand clear of each other, first alone
 * and then at work inside Bullet. The table of cases calls BoxesApart directly on pairs of shapes
 * with known gaps. The second test builds two identical figures, turns PassPairsApart on for one
 * of them, and steps both side by side. Their contact counts and body transforms must agree at
 * every step, since skipping a pair that is apart may save work but must not change the
 * simulation.
 */
#include "engine/physics/pairs_apart.h"

#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/bare_bullet_world.h"

namespace engine::physics {
namespace {

// The turn is in radians and about the shape's own centre; it does not move the position given by
// x, y and z.
btTransform At(btScalar x, btScalar y, btScalar z, btScalar turnAboutZ = 0) {
  return btTransform(btQuaternion(btVector3(0, 0, 1), turnAboutZ), btVector3(x, y, z));
}

TEST(PairsApart, BoxesTurnedWithTheirShapesTellApartWhatTheirWorldBoxesCannot) {
  btBoxShape cube(btVector3(0.5, 0.5, 0.5));  // margin included in the half extents
  btCapsuleShape upright(0.1, 0.6);           // 0.4 high from its centre, 0.1 wide
  btSphereShape ball(0.2);
  // A quarter of pi is 45 degrees, which sets a cube on its edge; twice that lays the upright
  // capsule along x.
  const btScalar quarter = SIMD_PI / 4;
  struct Case {
    const char* what;
    const btCollisionShape& a;
    btTransform atA;
    const btCollisionShape& b;
    btTransform atB;
    btScalar slack;
    bool apart;
  };
  // A pair counts as apart only when its gap exceeds the slack: centres 1.03 apart leave 0.03
  // between unit cubes, more than 0.02, while 1.01 leaves 0.01. The turned cube at (1.2, 1.2)
  // reaches 0.707 along x, down to 0.493, so the world boxes overlap. Along the diagonal the
  // centres are 1.697 apart and the cubes take up 0.707 + 0.5, leaving 0.49. At (0.8, 0.8) the
  // distance is 1.131, less than 1.207, so they overlap.
  const Case cases[] = {
      {"cubes a gap apart", cube, At(0, 0, 0), cube, At(1.1, 0, 0), 0.02, true},
      {"cubes overlapping", cube, At(0, 0, 0), cube, At(0.9, 0, 0), 0.02, false},
      {"cubes closer than the slack", cube, At(0, 0, 0), cube, At(1.01, 0, 0), 0.02, false},
      {"cubes just beyond the slack", cube, At(0, 0, 0), cube, At(1.03, 0, 0), 0.02, true},
      // The turned cube's world box reaches into the other's, the cube itself stays clear.
      {"a turned cube off a corner", cube, At(0, 0, 0), cube, At(1.2, 1.2, 0, quarter), 0.02, true},
      {"a turned cube on a corner", cube, At(0, 0, 0), cube, At(0.8, 0.8, 0, quarter), 0.02, false},
      {"a capsule beside a cube", cube, At(0, 0, 0), upright, At(0.65, 0, 0), 0.02, true},
      {"a capsule against a cube", cube, At(0, 0, 0), upright, At(0.59, 0, 0), 0.02, false},
      {"a capsule lying on a cube", upright, At(0, 0.65, 0, 2 * quarter), cube, At(0, 0, 0), 0.02, true},
      {"a capsule lying in a cube", upright, At(0, 0.55, 0, 2 * quarter), cube, At(0, 0, 0), 0.02, false},
      {"a ball above a capsule", ball, At(0, 0.65, 0), upright, At(0, 0, 0), 0.02, true},
      {"a ball on a capsule's tip", ball, At(0, 0.59, 0), upright, At(0, 0, 0), 0.02, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxesApart(c.a, c.atA, c.b, c.atB, c.slack), c.apart) << c.what;
    // The answer must not depend on which shape comes first.
    EXPECT_EQ(BoxesApart(c.b, c.atB, c.a, c.atA, c.slack), c.apart) << c.what << ", the other way round";
  }
}

// A small jointed figure falling onto a floor, its arms hanging beside its chest: most of its pairs
// stand apart, some touch, and the floor stops it.
class Figure {
 public:
  explicit Figure(bool passPairsApart) {
    // Done before any body is added, so it is in force from the first step on.
    if (passPairsApart) PassPairsApart(bullet_.dispatcher());
    floorShape_ = std::make_unique<btBoxShape>(btVector3(10, 0.5, 10));
    // Zero mass makes the floor static. Its half height of 0.5 and its centre at -0.5 put the top
    // at y = 0.
    floor_ = std::make_unique<btRigidBody>(0, nullptr, floorShape_.get());
    floor_->setWorldTransform(At(0, -0.5, 0));
    bullet_.world().addRigidBody(floor_.get());

    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.18, 0.18, 0.11)));  // chest
    shapes_.push_back(std::make_unique<btSphereShape>(0.12));                      // head
    shapes_.push_back(std::make_unique<btCapsuleShape>(0.06, 0.3));                // arms
    shapes_.push_back(std::make_unique<btCapsuleShape>(0.07, 0.44));               // legs
    btRigidBody& chest = Add(*shapes_[0], 14, At(0, 1.5, 0));
    btRigidBody& head = Add(*shapes_[1], 5, At(0, 1.8, 0));
    btRigidBody& leftArm = Add(*shapes_[2], 2.5, At(-0.26, 1.45, 0));
    btRigidBody& rightArm = Add(*shapes_[2], 2.5, At(0.26, 1.45, 0));
    Add(*shapes_[3], 8, At(-0.1, 1.0, 0));
    Add(*shapes_[3], 8, At(0.1, 1.0, 0));
    // Each pivot is given in its own body's frame. For the neck both name the same height: 1.5 +
    // 0.18 and 1.8 - 0.12 are 1.68.
    Link(chest, head, btVector3(0, 0.18, 0), btVector3(0, -0.12, 0));
    Link(chest, leftArm, btVector3(-0.2, 0.15, 0), btVector3(0, 0.2, 0));
    Link(chest, rightArm, btVector3(0.2, 0.15, 0), btVector3(0, 0.2, 0));
    // Bodies 4 and 5 are the legs, by the order of the Add calls above; adding a body earlier
    // would shift them.
    Link(chest, *bodies_[4], btVector3(-0.1, -0.18, 0), btVector3(0, 0.3, 0));
    Link(chest, *bodies_[5], btVector3(0.1, -0.18, 0), btVector3(0, 0.3, 0));
    chest.setAngularVelocity(btVector3(1.5, 0.4, 2.5));  // it tumbles: limbs meet on the way down
    chest.setLinearVelocity(btVector3(0.5, 0, 0));
  }
  ~Figure() {
    // Joints leave the world before the bodies they refer to, and all of this happens while the
    // world and the bodies still exist.
    for (auto& joint : joints_) bullet_.world().removeConstraint(joint.get());
    for (auto& body : bodies_) bullet_.world().removeRigidBody(body.get());
    bullet_.world().removeRigidBody(floor_.get());
  }

  void Step() { bullet_.Step(); }
  const std::vector<std::unique_ptr<btRigidBody>>& bodies() const { return bodies_; }
  int contactPoints() const { return bullet_.ContactPoints(); }

 private:
  btRigidBody& Add(btCollisionShape& shape, btScalar mass, const btTransform& at) {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia);
    body->setWorldTransform(at);
    // A sleeping body would stop moving, and the later steps would then compare little.
    body->setActivationState(DISABLE_DEACTIVATION);
    bullet_.world().addRigidBody(body.get());
    bodies_.push_back(std::move(body));
    // The reference stays good as the vector grows, because the vector holds pointers and the
    // bodies themselves do not move.
    return *bodies_.back();
  }
  void Link(btRigidBody& a, btRigidBody& b, const btVector3& onA, const btVector3& onB) {
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, btTransform(btQuaternion::getIdentity(), onA),
                                                         btTransform(btQuaternion::getIdentity(), onB));
    joint->setLimit(0.8f, 0.8f, 0.5f);
    // Linked bodies do not collide with each other, so the contacts between limbs come from pairs
    // without a joint, such as an arm and a leg.
    bullet_.world().addConstraint(joint.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
    joints_.push_back(std::move(joint));
  }

  // Members are destroyed in reverse order: joints, then bodies, then the shapes they use, and the
  // world last. Keep it declared first.
  testing::BareBulletWorld bullet_;
  std::unique_ptr<btBoxShape> floorShape_;
  std::unique_ptr<btRigidBody> floor_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

TEST(PairsApart, ASteppedWorldComesOutTheSameToTheBitAsWithBulletsOwnTest) {
  Figure bullet(/*passPairsApart=*/false);
  Figure ours(/*passPairsApart=*/true);
  // Only the difference is used, so pairs counted before this test do not matter.
  const std::uint64_t passedBefore = PairsPassed();
  int touchingSteps = 0;
  for (int step = 0; step < 200; ++step) {
    bullet.Step();
    ours.Step();
    ASSERT_EQ(ours.contactPoints(), bullet.contactPoints()) << "step " << step;
    if (bullet.contactPoints() > 0) ++touchingSteps;
    for (std::size_t i = 0; i < bullet.bodies().size(); ++i) {
      const btTransform& expected = bullet.bodies()[i]->getWorldTransform();
      const btTransform& got = ours.bodies()[i]->getWorldTransform();
      // Compares bytes, not values within a tolerance, so even 0 and -0 would differ. The
      // assertion stops at the first mismatch, as later steps would only carry it on.
      ASSERT_EQ(std::memcmp(&expected, &got, sizeof(btTransform)), 0) << "body " << i << ", step " << step;
    }
  }
  // What is compared: steps with contacts (the floor, limbs meeting) and pairs passed by.
  EXPECT_GT(touchingSteps, 100);
  // Shows that the shortcut was really taken; if it never skipped a pair, the two figures would
  // agree for no reason worth testing.
  EXPECT_GT(PairsPassed() - passedBefore, 200u);
}

}  // namespace
}  // namespace engine::physics
