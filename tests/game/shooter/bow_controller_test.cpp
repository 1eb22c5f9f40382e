// The bow: draw ratios and their impulse, the aiming limits, no shot without a nocked arrow, nothing
// after the level's end, and arrows that kill what can die.
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/shooter/bow_controller.h"
#include "tests/game/world/level_kinds_test_support.h"

namespace {

// Builds a bow with an arrow template and checks drawing, shooting, aiming and the arrow's hits.
// The string's place between rest and full draw decides the strength of a shot. Some tests drive
// the bow by pointer input over several frames, while others place the string and call ShootArrow
// directly to get an exact ratio. The bow's angles and its arrow flag are read through
// InspectComponent.
class BowTest : public level_kinds_test::LevelKindsTest {
 protected:
  void SetUp() override {
    LevelKindsTest::SetUp();
    // The batch lasts until the end of SetUp, so it spans the creation of the bow and the setting
    // of all its fields.
    engine::World::Batch batch(*world);
    engine::GameObject& bowObject = world->CreateObject("Bow");
    bowObject.transform().SetPosition({0, 1.5f, 0});
    bow = &bowObject.AddComponent<Torvex::BowController>();
    bow->bowString = &world->CreateObject("String", &bowObject);
    bow->restingStringPos = {0, 0, 0};
    // A full draw is half a unit along the string's local x axis, starting from a rest position at
    // the origin.
    bow->aimingStringPos = {-0.5f, 0, 0};
    bow->stringPullBackSpeed = 20;
    bow->stringReleaseSpeed = 60;
    bow->arrowPoint = &world->CreateObject("ArrowPoint", &bowObject);
    bow->arrowForce = 10;
    bow->xRotateSpeed = 0.1f;
    bow->yRotateSpeed = 0.1f;
    bow->leftLimit = -20;
    bow->rightLimit = 20;
    bow->topLimit = -10;
    bow->botLimit = 10;
    // With a mass of 1, an arrow's speed after the shot equals the impulse, which lets the tests
    // read one as the other.
    bow->arrowPrefab = level_test::MakeTemplate(
        "shooter/Arrow",
        {{"name", "Arrow"},
         {"components",
          {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}, {"mass", 1}},
           {{"type", "SphereCollider"}, {"radius", 0.1}, {"isTrigger", true}},
           {{"type", "ArrowController"}, {"pushForce", 7}}}}});
  }
  // Find gives one arrow or null, so the tests call this when a single arrow is expected in the
  // world.
  engine::GameObject* Arrow() const {
    auto* arrow = world->Find<Torvex::ArrowController>();
    return arrow != nullptr ? &arrow->gameObject() : nullptr;
  }
  float Look() const { return engine::InspectComponent(*bow, "lookAngle").get<float>(); }
  float Tilt() const { return engine::InspectComponent(*bow, "tiltAngle").get<float>(); }
  // The speed of the shot arrow, given the string at `fraction` of the full draw.
  float ShotSpeedAt(float fraction) {
    Frames(1);
    // Rest is at the origin, so scaling the aiming position gives the fraction directly: 0.6 puts
    // the string at x = -0.3.
    bow->bowString->transform().SetLocalPosition(bow->aimingStringPos * fraction);
    // The arrow is looked up before the shot, while it is still the nocked one.
    engine::GameObject* arrow = Arrow();
    bow->ShootArrow();
    return arrow->GetComponent<engine::Rigidbody>()->velocity().Length();
  }

  Torvex::BowController* bow = nullptr;
};

TEST_F(BowTest, TheDrawRatioGivesTheImpulseAndUnderHalfADrawIsHalvedAgain) {
  struct Case {
    // With a force of 10, a full draw gives 10 and 0.6 gives 6. A draw of 0.4 would give 4, but it
    // is under half, so it is halved to 2.
    float fraction, impulse;
  } cases[] = {{1, 10}, {0.6f, 6}, {0.4f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    EXPECT_NEAR(ShotSpeedAt(c.fraction), c.impulse, 1e-3f);
    for (auto* arrow : world->FindAll<Torvex::ArrowController>()) world->Destroy(arrow->gameObject());
    // Spawning by hand spares the next case the wait for the timed nocking.
    bow->SpawnArrow();
  }
}

TEST_F(BowTest, PressDrawsReleaseShootsAndANewArrowIsNockedLater) {
  Frames(1);
  ASSERT_NE(Arrow(), nullptr);
  input->FeedPointerDown({500, 500});
  RealSeconds(0.5);
  // Exact equality also shows that the string stops at the aiming position and does not overshoot.
  EXPECT_EQ(bow->bowString->transform().localPosition(), bow->aimingStringPos) << "fully drawn";
  input->FeedPointerUp({500, 500});
  Frames(2);
  engine::GameObject* shot = Arrow();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->parent(), nullptr) << "the arrow leaves the bow";
  EXPECT_NEAR(shot->GetComponent<engine::Rigidbody>()->velocity().z, 10, 0.5f);
  EXPECT_FALSE(engine::InspectComponent(*bow, "hasArrow").get<bool>());

  // A tap and release before the next arrow is nocked does nothing.
  input->FeedPointerDown({500, 500});
  Frames(1);
  input->FeedPointerUp({500, 500});
  Frames(1);
  EXPECT_EQ(world->FindAll<Torvex::ArrowController>().size(), 1u);
  // This wait outlasts the nocking delay. The shot arrow is still in the world, so the new one
  // makes two.
  RealSeconds(0.6);
  EXPECT_TRUE(engine::InspectComponent(*bow, "hasArrow").get<bool>());
  EXPECT_EQ(world->FindAll<Torvex::ArrowController>().size(), 2u);
}

TEST_F(BowTest, DraggingPastALimitStopsThereAndDraggingBackLeavesItAtOnce) {
  Frames(1);
  input->FeedPointerDown({500, 500});
  Frames(1);
  input->FeedPointerMove({900, 500});  // 400 px × 0.1 = 40 degrees: past the limit of 20
  Frames(1);
  EXPECT_FLOAT_EQ(Look(), 20);
  input->FeedPointerMove({850, 500});
  Frames(1);
  // 50 px back × 0.1 is 5 degrees, so 20 becomes 15. Had the full 40 been kept, 35 would still be
  // clamped to 20.
  EXPECT_FLOAT_EQ(Look(), 15) << "no stored excess";
  input->FeedPointerMove({850, 100});  // down 400 px: tilt +40, clamped to 10
  Frames(1);
  EXPECT_FLOAT_EQ(Tilt(), 10);
  // Adding 360 before the remainder makes -15 and 345 compare alike.
  EXPECT_NEAR(std::fmod(bow->transform().localEulerAngles().z + 360, 360.0f), 345, 1e-3f) << "rolled −15";
}

TEST_F(BowTest, AfterTheLevelEndsPressesAndDragsDoNothing) {
  Frames(1);
  lm->onWin.Raise();
  input->FeedPointerDown({500, 500});
  Frames(1);
  input->FeedPointerMove({700, 500});
  Frames(1);
  input->FeedPointerUp({700, 500});
  Frames(2);
  EXPECT_FLOAT_EQ(Look(), 0);
  // An arrow that still has a parent is still on the bow.
  EXPECT_NE(Arrow()->parent(), nullptr) << "no shot";
}

TEST_F(BowTest, AnArrowKillsAnEnemyItTouchesAndIgnoresWhatCannotDie) {
  auto& enemy = AddEnemy("Enemy", {0, 0, 4});
  engine::GameObject& crate = world->CreateObject("Crate");
  crate.SetTag("Enemy");  // tagged, but nothing to kill
  crate.transform().SetPosition({0, 0.8f, 2});
  crate.AddComponent<engine::BoxCollider>();
  Frames(1);
  // Without gravity the arrow flies level, and the enemy's upward speed comes from the push alone.
  engine::PhysicsWorld::Of(*world).SetGravity({0, 0, 0});
  // The crate at z = 2 lies between the bow and the enemy at z = 4, so the arrow must pass it to
  // score the kill.
  bow->transform().SetPosition({0, 0.8f, 0});  // body height
  bow->bowString->transform().SetLocalPosition(bow->aimingStringPos);
  bow->ShootArrow();
  ASSERT_TRUE(StepUntil([&] { return enemy.dead; }, 2));
  EXPECT_GT(characters[0].hipsRb->velocity().z, 0);
  // The upward part of the push is a fixed 0.5, not the arrow's own slope: 0.5 × 7 over a mass of
  // 1 gives 3.5.
  EXPECT_NEAR(characters[0].hipsRb->velocity().y, 0.5f * 7 / 1, 1e-3f) << "(v.x, 0.5, v.z) × pushForce";
}

}  // namespace
