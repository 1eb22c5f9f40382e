#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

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

// A point of `t`'s space in the world, as each level of the hierarchy maps it into its parent's
// space with the general formula, from `t` up to the root.
Vec3 Chained(const Transform* t, Vec3 point) {
  for (; t != nullptr; t = t->parent())
    point = t->localPosition() + t->localRotation() * Scale(t->localScale(), point);
  return point;
}

// A world point in `t`'s space, each level from the root down undoing its pose with divisions.
Vec3 Unchained(const Transform* t, Vec3 world) {
  if (t == nullptr) return world;
  const Vec3 inParent = Unchained(t->parent(), world);
  const Quat q = t->localRotation();
  const float n = Dot(q, q);
  const Quat inverse = n < 1e-12f ? Quat::Identity() : Quat{-q.x / n, -q.y / n, -q.z / n, q.w / n};
  const Vec3 local = inverse * (inParent - t->localPosition());
  const Vec3 s = t->localScale();
  auto divide = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
  return {divide(local.x, s.x), divide(local.y, s.y), divide(local.z, s.z)};
}

bool SameBits(Vec3 a, Vec3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Levels that only translate, and scales and turns of exactly one, take shorter ways; they must give
// every bit the general formulas give, signed zeros and numbers that are not finite included, or
// characters standing in a group would stand a hair away from where they stood.
TEST(Transform, WorldAndLocalPointsAreTheChainedFormulasToTheBit) {
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Pose> levels = {
      {{0, 0, 0}, Quat::Identity(), {1, 1, 1}},             // a character's body: no offset at all
      {{-4.5f, 0, 15}, Quat::Identity(), {1, 1, 1}},        // a group placed in the level
      {{-0.0f, 1, -0.0f}, Quat::Identity(), {1, 1, 1}},     // negative zeros
      {{0.3f, -0.0f, 0}, {-0.0f, 0, -0.0f, 1}, {1, 1, 1}},  // no turn, with negative zeros
      {{1, 2, 3}, Quat::Euler(0, 180, 0), {1, 1, 1}},       // a character facing back
      {{0.5f, 0, -2}, Quat::Euler(10, 35, -20), {2, 0.5f, 1}},
      {{0, 0, 0}, Quat::Identity(), {1, 1, -1}},  // mirrored
  };
  const std::vector<Vec3> points = {{0, 1.0f, 0},          {-0.0f, 0, -0.0f},
                                    {-0.25f, 1.31f, 0},    {0, -0.0f, 0.14f},
                                    {1e-40f, -1e-40f, 0},  {inf, 0, 1},
                                    {0, -inf, 2},          {std::numeric_limits<float>::quiet_NaN(), 0, 0},
                                    {3e38f, 3e38f, -0.0f}, {0.7f, -1.25f, 2.5f},
                                    {-4.5f, 1, 15}};
  World world;
  GameObject& top = world.CreateObject("Top");
  GameObject& middle = world.CreateObject("Middle", &top);
  GameObject& body = world.CreateObject("Body", &middle);
  GameObject& limb = world.CreateObject("Limb", &body);
  auto place = [](GameObject& o, const Pose& pose) {
    o.transform().SetLocalPosition(pose.position);
    o.transform().SetLocalRotation(pose.rotation);
    o.transform().SetLocalScale(pose.scale);
  };
  int compared = 0;
  for (std::size_t a = 0; a < levels.size(); ++a) {
    for (std::size_t b = 0; b < levels.size(); ++b) {
      for (std::size_t c = 0; c < levels.size(); ++c) {
        place(top, levels[a]);
        place(middle, levels[b]);
        place(body, levels[c]);
        for (std::size_t i = 0; i < points.size(); ++i) {
          limb.transform().SetLocalPosition(points[i]);
          const Vec3 got = limb.transform().position();
          const Vec3 expected = Chained(&body.transform(), points[i]);
          ASSERT_TRUE(SameBits(got, expected))
              << "got (" << got.x << ", " << got.y << ", " << got.z << "), expected (" << expected.x << ", "
              << expected.y << ", " << expected.z << ") with levels " << a << ", " << b << ", " << c
              << " and point " << i;
          ASSERT_TRUE(SameBits(body.transform().TransformPoint(points[i]), expected));
          ASSERT_TRUE(SameBits(body.transform().InverseTransformPoint(points[i]),
                               Unchained(&body.transform(), points[i])))
              << "levels " << a << ", " << b << ", " << c << " and point " << i;
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 7 * 7 * 7 * 11);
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
