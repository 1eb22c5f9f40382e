// Contacts a mover begins in one frame arrive in the order it reaches them along its path, whatever
// order the colliders were created in: a bullet crossing an enemy's head and body in one frame meets
// the one it comes to first.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;

// The enemy as the characters ship: a body capsule from the feet to 1.4 (radius 0.3), a head sphere
// at 1.62 (radius 0.18); the bullet a sphere of 0.15.
constexpr float kBodyRadius = 0.3f, kBodyBottom = 0.3f, kBodyTop = 1.1f;  // the capsule's core segment
constexpr float kHeadHeight = 1.62f, kHeadRadius = 0.18f;
constexpr float kBulletRadius = 0.15f;

// How far before the enemy's middle (along the flight) the bullet's sphere first touches a solid,
// flying straight along z at `height`, `sideways` off the enemy's middle; nothing when it passes by.
std::optional<float> ContactBefore(float height, float sideways, float segmentLow, float segmentHigh,
                                   float radius) {
  const float dy = height - std::clamp(height, segmentLow, segmentHigh);
  const float reach = radius + kBulletRadius;
  const float off2 = dy * dy + sideways * sideways;
  if (off2 >= reach * reach) return std::nullopt;
  return std::sqrt(reach * reach - off2);
}

std::string Expected(float height, float sideways) {
  const auto body = ContactBefore(height, sideways, kBodyBottom, kBodyTop, kBodyRadius);
  const auto head = ContactBefore(height, sideways, kHeadHeight, kHeadHeight, kHeadRadius);
  if (!body && !head) return "";
  if (!head) return "Body";
  if (!body) return "Head";
  return *head > *body ? "Head" : "Body";
}

TEST(ContactOrder, ABulletCrossingHeadAndBodyInOneFrameMeetsFirstTheOneItReachesFirst) {
  struct Case {
    float height;
    float sideways;
  };
  // Below the shoulders, at the neck where both are in reach, through the head; straight on and off
  // to the side.
  const std::vector<Case> heights = {{1.0f, 0},     {1.30f, 0},    {1.40f, 0},    {1.44f, 0},
                                     {1.47f, 0},    {1.50f, 0},    {1.60f, 0},    {1.75f, 0},
                                     {1.40f, 0.2f}, {1.48f, 0.2f}, {1.55f, 0.1f}, {1.2f, 0.4f}};
  // How far before and after the enemy the one frame's move starts and ends.
  const std::vector<float> distances = {0.6f, 2.0f, 8.0f, 40.0f};
  int headFirst = 0, bodyFirst = 0;
  for (const Case& c : heights) {
    const std::string expected = Expected(c.height, c.sideways);
    for (float distance : distances) {
      for (bool headCreatedFirst : {false, true}) {
        SCOPED_TRACE("height " + std::to_string(c.height) + ", sideways " + std::to_string(c.sideways) +
                     ", distance " + std::to_string(distance) + (headCreatedFirst ? ", head first" : ""));
        World world;
        world.SetTimeScale(0.12f);
        const auto makeHead = [&] {
          MakeSphere(world, "Head", {0, kHeadHeight, 10}, kHeadRadius, true, BodyKind::None);
        };
        const auto makeBody = [&] {
          MakeCapsule(world, "Body", {0, 0.7f, 10}, kBodyRadius, 1.4f, 1, false, BodyKind::Kinematic);
        };
        if (headCreatedFirst) {
          makeHead();
          makeBody();
        } else {
          makeBody();
          makeHead();
        }
        GameObject& bullet = MakeSphere(world, "Bullet", {c.sideways, c.height, 10 - distance}, kBulletRadius,
                                        true, BodyKind::Kinematic);
        auto& log = bullet.AddComponent<ContactLog>();
        StepFrames(world, 2);
        ASSERT_TRUE(log.others.empty());
        bullet.transform().SetPosition({c.sideways, c.height, 10 + distance});
        StepFrames(world, 1);
        if (expected.empty()) {
          EXPECT_TRUE(log.others.empty());
          continue;
        }
        ASSERT_FALSE(log.others.empty());
        EXPECT_EQ(log.others.front(), expected);
      }
    }
    headFirst += expected == "Head";
    bodyFirst += expected == "Body";
  }
  // The table covers both outcomes.
  EXPECT_GE(headFirst, 3);
  EXPECT_GE(bodyFirst, 3);
}

TEST(ContactOrder, ContactsReachedAtTheSameMomentArriveInTheOrderTheirCollidersWereCreated) {
  World world;
  // Two posts the bullet reaches at the same moment, one on each side of its path.
  MakeBox(world, "Left", {-0.3f, 0, 5}, {0.2f, 1, 0.2f}, true, BodyKind::None);
  MakeBox(world, "Right", {0.3f, 0, 5}, {0.2f, 1, 0.2f}, true, BodyKind::None);
  GameObject& bullet = MakeSphere(world, "Bullet", {0, 0, 0}, 0.25f, true, BodyKind::Kinematic);
  auto& log = bullet.AddComponent<ContactLog>();
  StepFrames(world, 1);
  bullet.transform().SetPosition({0, 0, 10});
  StepFrames(world, 1);
  EXPECT_EQ(log.others, (std::vector<std::string>{"Left", "Right"}));
}

TEST(ContactOrder, AHandlerThatSwitchesOffTheFartherColliderStopsItsContact) {
  // The bullet kills the enemy at the head: the body it would reach next in the same frame is off.
  World world;
  GameObject& body =
      MakeCapsule(world, "Body", {0, 0.7f, 10}, kBodyRadius, 1.4f, 1, false, BodyKind::Kinematic);
  MakeSphere(world, "Head", {0, kHeadHeight, 10}, kHeadRadius, true, BodyKind::None);
  GameObject& bullet = MakeSphere(world, "Bullet", {0, 1.5f, 0}, kBulletRadius, true, BodyKind::Kinematic);
  auto& log = bullet.AddComponent<ContactLog>();
  log.onEnter = [&](Collider& other) {
    if (other.gameObject().name() == "Head") body.GetComponent<Collider>()->SetEnabled(false);
  };
  StepFrames(world, 1);
  bullet.transform().SetPosition({0, 1.5f, 20});
  StepFrames(world, 1);
  EXPECT_EQ(log.others, (std::vector<std::string>{"Head"}));
}

}  // namespace
