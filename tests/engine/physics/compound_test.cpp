// Which body a collider belongs to: its own object's, the nearest parent's, or none (static); and how
// that follows bodies that come and go and objects that change parents.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;

TEST(CompoundBodies, ChildCollidersBelongToTheNearestParentBody) {
  World world;
  GameObject& cart = world.CreateObject("Cart");
  AddBody(cart, BodyKind::Dynamic, 4);
  GameObject& left = MakeBox(world, "Left", {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, BodyKind::None, &cart);
  GameObject& right = MakeBox(world, "Right", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, BodyKind::None, &cart);
  GameObject& rider = world.CreateObject("Rider", &right);
  AddBody(rider, BodyKind::Kinematic);
  GameObject& hat = MakeSphere(world, "Hat", {1, 1, 0}, 0.2f, false, BodyKind::None, &rider);
  GameObject& post = MakeBox(world, "Post", {10, 0, 0}, {1, 1, 1}, false, BodyKind::None);

  Rigidbody* cartBody = cart.GetComponent<Rigidbody>();
  EXPECT_EQ(left.GetComponent<Collider>()->attachedRigidbody(), cartBody);
  EXPECT_EQ(right.GetComponent<Collider>()->attachedRigidbody(), cartBody);
  EXPECT_EQ(hat.GetComponent<Collider>()->attachedRigidbody(), rider.GetComponent<Rigidbody>());
  EXPECT_EQ(post.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  // The two boxes make one body whose centre of mass lies between them.
  EXPECT_NEAR(cartBody->worldCenterOfMass().x, 0, 1e-5f);

  StepFrames(world, 25, 0.02);
  // Falling as one: the children keep their places on the cart, the post stays.
  EXPECT_LT(cart.transform().position().y, -1.0f);
  EXPECT_NEAR(left.transform().position().x, -1, 1e-4f);
  EXPECT_NEAR(right.transform().position().y, cart.transform().position().y, 1e-4f);
  EXPECT_EQ(post.transform().position(), (Vec3{10, 0, 0}));
  Vec3 min, max;
  ASSERT_TRUE(left.GetComponent<Collider>()->GetBounds(min, max));
  EXPECT_NEAR(min.y, cart.transform().position().y - 0.25f, 1e-3f);
}

TEST(CompoundBodies, CollidersFollowBodiesThatComeAndGoAndParentsThatChange) {
  World world;
  GameObject& board = MakeBox(world, "Board", {0, 0, 0}, {2, 0.1f, 0.5f}, false, BodyKind::None);
  Collider& boardCollider = *board.GetComponent<Collider>();
  EXPECT_EQ(boardCollider.attachedRigidbody(), nullptr);

  // A body added to the object takes the collider in.
  Rigidbody* body = AddBody(board, BodyKind::Kinematic);
  EXPECT_EQ(boardCollider.attachedRigidbody(), body);
  // Removed again: the collider is static once more.
  world.Destroy(*body);
  StepFrames(world, 1);
  EXPECT_EQ(boardCollider.attachedRigidbody(), nullptr);

  // Re-parented under a surfer's body, and dropped off again.
  GameObject& surfer = MakeCapsule(world, "Surfer", {0, 1, 0}, 0.3f, 1.8f, 1, false, BodyKind::Kinematic);
  board.SetParent(&surfer);
  StepFrames(world, 1);
  EXPECT_EQ(boardCollider.attachedRigidbody(), surfer.GetComponent<Rigidbody>());
  board.SetParent(nullptr);
  StepFrames(world, 1);
  EXPECT_EQ(boardCollider.attachedRigidbody(), nullptr);

  // A body switched off leaves its colliders waiting; they are back when it is.
  GameObject& crate = MakeBox(world, "Crate", {5, 0, 0}, {1, 1, 1}, false, BodyKind::Kinematic);
  Rigidbody& crateBody = *crate.GetComponent<Rigidbody>();
  crateBody.SetEnabled(false);
  EXPECT_EQ(crate.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(PhysicsWorld::Of(world).OverlapSphere({5, 0, 0}, 0.1f).size(), 0u);
  crateBody.SetEnabled(true);
  EXPECT_EQ(crate.GetComponent<Collider>()->attachedRigidbody(), &crateBody);
}

// A collider that stood still for a while is passed by until its object changes: a move, a new
// scale or a re-parenting above it (not on its own object) is still taken over, also when a query
// looked at it first (queries check no scale; the next fixed step does).
TEST(CompoundBodies, ChangesAboveAStandingColliderAreTakenOver) {
  enum class Change { MoveRoot, ScaleRoot, ScaleRootThenQuery, ReparentMiddle };
  for (Change change :
       {Change::MoveRoot, Change::ScaleRoot, Change::ScaleRootThenQuery, Change::ReparentMiddle}) {
    SCOPED_TRACE(static_cast<int>(change));
    World world;
    GameObject& root = world.CreateObject("Root");
    GameObject& middle = world.CreateObject("Middle", &root);
    GameObject& leaf = MakeBox(world, "Leaf", {0, 0, 0}, {1, 1, 1}, false, BodyKind::None, &middle);
    GameObject& cart = MakeBox(world, "Cart", {20, 0, 0}, {1, 1, 1}, false, BodyKind::Kinematic);
    const Collider& box = *leaf.GetComponent<Collider>();
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    StepFrames(world, 10, 0.02);
    switch (change) {
      case Change::MoveRoot:
        root.transform().SetPosition({5, 0, 0});
        break;
      case Change::ScaleRoot:
        root.transform().SetLocalScale({3, 3, 3});
        break;
      case Change::ScaleRootThenQuery:
        root.transform().SetLocalScale({3, 3, 3});
        (void)physics.OverlapSphere({0, 0, 0}, 0.1f);
        break;
      case Change::ReparentMiddle:
        middle.SetParent(&cart, /*worldPositionStays=*/false);
        break;
    }
    StepFrames(world, 2, 0.02);
    Vec3 min, max;
    ASSERT_TRUE(box.GetBounds(min, max));
    switch (change) {
      case Change::MoveRoot:
        EXPECT_NEAR(min.x, 4.5f, 1e-3f);
        EXPECT_EQ(physics.OverlapSphere({5, 0, 0}, 0.1f).size(), 1u);
        break;
      case Change::ScaleRoot:
      case Change::ScaleRootThenQuery:
        EXPECT_NEAR(max.x - min.x, 3.0f, 1e-3f);
        EXPECT_EQ(physics.OverlapSphere({1.3f, 0, 0}, 0.1f).size(), 1u);
        break;
      case Change::ReparentMiddle:
        EXPECT_EQ(box.attachedRigidbody(), cart.GetComponent<Rigidbody>());
        EXPECT_NEAR(min.x, 19.5f, 1e-3f);
        break;
    }
  }
}

TEST(CompoundBodies, AColliderWakingBeforeItsBodyJoinsItWhenTheBodyWakes) {
  World world;
  GameObject* crate = nullptr;
  {
    World::Batch batch(world);
    crate = &world.CreateObject("Crate");
    GameObject& lid = world.CreateObject("Lid", crate);
    lid.AddComponent<engine::BoxCollider>();  // wakes first
    crate->AddComponent<engine::BoxCollider>();
    crate->AddComponent<Rigidbody>();
  }
  Rigidbody* body = crate->GetComponent<Rigidbody>();
  EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), body);
  EXPECT_EQ(crate->FindChild("Lid")->GetComponent<Collider>()->attachedRigidbody(), body);
  EXPECT_EQ(PhysicsWorld::Of(world).colliderCount(), 2u);
}

TEST(CompoundBodies, TeardownAndSceneUnloadFreeEverything) {
  World world;
  const int scene = world.NewSceneId();
  world.SetActiveScene(scene);
  Ragdoll a = BuildRagdoll(world, {0, 0, 0}, "A");
  Ragdoll b = BuildRagdoll(world, {3, 0, 0}, "B");
  a.Enable();
  StepFrames(world, 10);
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  EXPECT_EQ(physics.bodyCount(), 24u);
  EXPECT_EQ(physics.linkedJointCount(), 10u);

  world.Destroy(*a.root);
  StepFrames(world, 1);
  EXPECT_EQ(physics.bodyCount(), 12u);
  EXPECT_EQ(physics.linkedJointCount(), 0u);  // b's limbs are kinematic: nothing to hold
  world.UnloadScene(scene);
  EXPECT_EQ(physics.bodyCount(), 0u);
  EXPECT_EQ(physics.colliderCount(), 0u);
}

}  // namespace
