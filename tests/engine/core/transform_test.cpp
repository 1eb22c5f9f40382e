#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, ChildWorldPoseFollowsParentPositionRotationAndScale) {
  World world;
  GameObject& parent = world.CreateObject("Parent");
  GameObject& child = world.CreateObject("Child", &parent);
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});

  ExpectNear(child.transform().position(), {12, 0, 0});  // forward of the parent is +x, scaled by 2
  ExpectNear(child.transform().forward(), Vec3::Right());
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

  child.transform().SetPosition({10, 4, 0});
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPose) {
  World world;
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  GameObject& item = world.CreateObject("Item");
  a.transform().SetLocalPosition({5, 0, 0});
  b.transform().SetLocalPosition({0, 0, 5});
  b.transform().SetLocalRotation(Quat::Euler(0, 180, 0));
  item.transform().SetLocalPosition({1, 1, 1});

  item.SetParent(&a, /*worldPositionStays=*/true);
  ExpectNear(item.transform().position(), {1, 1, 1});
  ExpectNear(item.transform().localPosition(), {-4, 1, 1});

  item.SetParent(&b, /*worldPositionStays=*/false);
  ExpectNear(item.transform().localPosition(), {-4, 1, 1});
  ExpectNear(item.transform().position(), {4, 1, 4});

  item.SetParent(nullptr, true);
  ExpectNear(item.transform().position(), {4, 1, 4});
  EXPECT_EQ(item.parent(), nullptr);
  EXPECT_EQ(b.childCount(), 0u);
}

TEST(Transform, ChildLookupByIndexAndPath) {
  World world;
  GameObject& root = world.CreateObject("Root");
  GameObject& gun = world.CreateObject("Gun", &root);
  world.CreateObject("Body", &root);
  GameObject& point = world.CreateObject("Point", &gun);

  EXPECT_EQ(root.Child(0), &gun);
  EXPECT_EQ(root.Child(5), nullptr);
  EXPECT_EQ(root.FindChild("Gun/Point"), &point);
  EXPECT_EQ(root.FindChild("Gun/Missing"), nullptr);
  EXPECT_EQ(point.Path(), "Root/Gun/Point");
  EXPECT_EQ(world.FindObject("Root/Gun/Point"), &point);
  EXPECT_EQ(world.FindObject("Point"), &point);

  gun.SetActive(false);
  EXPECT_EQ(world.FindObject("Root/Gun/Point"), nullptr);
  EXPECT_EQ(world.FindObject("Root/Gun/Point", /*includeInactive=*/true), &point);
}

TEST(Transform, ParentCannotBecomeItsOwnDescendant) {
  World world;
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B", &a);
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace engine
