// The world's components as level design writes them: an enemy template with its movement settings,
// references inside the template, and the errors a wrong field gives.
#include "engine/core/content_error.h"
#include "engine/core/reflect.h"
#include "engine/scene/instantiate.h"
#include "game/world/civilian_controller.h"
#include "game/world/enemy_controller.h"
#include "game/world/kill_civilian.h"
#include "tests/game/world/enemy_test_support.h"

namespace {

using Torvex::EnemyController;
using Torvex::MovementSettings;

// Writes templates as JSON, instantiates them and checks what reaches the live components, so it
// covers the path from content to typed fields. Good templates must bind numbers, enums, nested
// settings and references to child objects; bad ones must throw and leave the world's object count
// unchanged. The last test looks types, fields and operations up by string, the same kind of names
// the templates use. A renamed field therefore has to be changed in the content and here together.
class WorldContentTest : public world_test::EnemyTest {};

// Wraps one controller in an otherwise valid character, so a failure can only come from the
// controller's own fields. Children A and B exist for references such as {"ref", "A"} to resolve
// against.
nlohmann::json Walker(nlohmann::json controller) {
  // A braced list becomes a JSON object when each element is a pair starting with a string,
  // otherwise an array: {"name", "A"} inside such a list is a member, while {0, 0, 5} stays an
  // array of three numbers.
  return {{"name", "Walker"},
          {"tag", "Enemy"},
          {"components",
           {{{"type", "Pathing"}},
            {{"type", "Movement"}},
            {{"type", "RagdollController"}},
            std::move(controller)}},
          {"children", {{{"name", "A"}, {"position", {0, 0, 5}}}, {{"name", "B"}, {"position", {5, 0, 5}}}}}};
}

// Values differ from one another where possible, so that a field bound to its neighbour's value
// shows up. Enums are written as numbers: pathingMode 1 must arrive as randomPointsWithinArea and
// leaveScreenType 1 as byPointsReached.
TEST_F(WorldContentTest, AnEnemyTemplateBindsItsMovementSettingsAndReferences) {
  auto tmpl = level_test::MakeTemplate("characters/walker",
                                       Walker({{"type", "EnemyController"},
                                               {"moveOnStart", true},
                                               {"canShoot", true},
                                               {"shootDelay", 0.5},
                                               {"bodyPoint", {{"ref", "."}}},
                                               {"movementSettings",
                                                {{"moveSpeed", {2, 3}},
                                                 {"turnSpeed", {4, 4}},
                                                 {"pathingMode", 1},
                                                 {"sequencePoints", {{{"ref", "A"}}, {{"ref", "B"}}}},
                                                 {"restAtPoints", true},
                                                 {"restTime", {1, 2}},
                                                 {"loopSequence", false},
                                                 {"leaveScreenType", 1},
                                                 {"pointsUntilLeave", 3}}}}));
  engine::GameObject& walker = engine::Instantiate(*world, *tmpl);
  auto* enemy = walker.GetComponent<EnemyController>();
  ASSERT_NE(enemy, nullptr);
  const MovementSettings& s = enemy->movementSettings;
  EXPECT_EQ(s.moveSpeed, engine::Vec2(2, 3));
  EXPECT_EQ(s.turnSpeed, engine::Vec2(4, 4));
  EXPECT_EQ(s.pathingMode, MovementSettings::PathingType::randomPointsWithinArea);
  ASSERT_EQ(s.sequencePoints.size(), 2u);
  // The reference resolves inside the new instance, to this walker's own child B.
  EXPECT_EQ(s.sequencePoints[1].Get(), walker.FindChild("B"));
  EXPECT_TRUE(s.restAtPoints);
  EXPECT_FALSE(s.loopSequence);
  EXPECT_EQ(s.leaveScreenType, MovementSettings::LeaveScreenType::byPointsReached);
  EXPECT_EQ(s.pointsUntilLeave, 3);
  EXPECT_TRUE(s.changeSpeedAfterRest == false);
  // The reference "." means the object that holds the component, here the template's root.
  EXPECT_EQ(enemy->bodyPoint.Get(), &walker);

  // Reads the settings back as JSON: the enum returns as the number 1, the form in which the
  // template wrote it.
  const nlohmann::json inspected = engine::InspectComponent(*enemy, "movementSettings");
  EXPECT_EQ(inspected.at("moveSpeed"), nlohmann::json({2.0, 3.0}));
  EXPECT_EQ(inspected.at("pathingMode"), 1);

  Frames(1);
  // One walker gives 2: one for the enemy and one more because canShoot is true.
  EXPECT_EQ(lm->currentEnemies, 2);  // a shooter counts its shot
}

TEST_F(WorldContentTest, AWrongFieldNamesTheFieldAndBuildsNothing) {
  // Taken before either attempt, so a root or child left behind by a failed build would raise the
  // final count.
  const std::size_t before = world->ObjectCount();
  auto bad = level_test::MakeTemplate("characters/bad",
                                      Walker({{"type", "EnemyController"}, {"shootDelay", "fast"}}));
  EXPECT_THROW(engine::Instantiate(*world, *bad), engine::ContentError);
  auto unknown = level_test::MakeTemplate(
      "characters/unknown",
      Walker({{"type", "EnemyController"}, {"movementSettings", {{"moveSped", {1, 2}}}}}));
  // The message matters here, not just the exception type, so the error is caught by hand. The
  // misspelt key is deliberate, sits one level down inside movementSettings, and must be named in
  // the text.
  try {
    engine::Instantiate(*world, *unknown);
    ADD_FAILURE() << "an unknown settings field was accepted";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("moveSped"), std::string::npos) << e.what();
  }
  Frames(1);
  EXPECT_EQ(world->ObjectCount(), before);
}

TEST_F(WorldContentTest, AWalkerTemplateWithoutPathingStillWalks) {
  auto tmpl = level_test::MakeTemplate(
      "characters/bare",
      {{"name", "Bare"},
       {"components",
        {{{"type", "Movement"}},
         {{"type", "CivilianController"},
          {"runOnStart", true},
          {"movementSettings", {{"moveSpeed", {3, 3}}, {"sequencePoints", {{{"ref", "A"}}}}}}}}},
       {"children", {{{"name", "A"}, {"position", {0, 0, 50}}}}}});
  engine::GameObject& bare = engine::Instantiate(*world, *tmpl);
  // The template lists no Pathing, yet it is there straight after Instantiate, before a frame has
  // run.
  ASSERT_NE(bare.GetComponent<Torvex::Pathing>(), nullptr);
  Frames(10);
  // A lies 50 units ahead, far enough that the walker is still on its way after ten frames.
  EXPECT_TRUE(bare.GetComponent<Torvex::Movement>()->moving());
  EXPECT_GT(bare.transform().position().z, 0.4f);
}

TEST_F(WorldContentTest, TheWorldTypesAreKnownByTheirNames) {
  for (const char* name :
       {"MovementSettings", "Pathing", "Movement", "RagdollController", "EnemyController",
        "EnemyMaterialSwapper", "EnemyBulletController", "CivilianController", "KillCivilian"}) {
    EXPECT_NE(engine::TypeRegistry::Get().Find(name), nullptr) << name;
  }
  const engine::TypeInfo* civilian = engine::TypeRegistry::Get().Find("CivilianController");
  for (const char* field :
       {"ragdoll", "deathFX", "deathFxSpawnPoint", "runOnStart", "isSurfing", "surfboardRef",
        "surfboardParentRef", "movementSettings", "dead", "anim", "movement", "movementCo"}) {
    EXPECT_NE(civilian->FindField(field), nullptr) << field;
  }
  const engine::TypeInfo* movement = engine::TypeRegistry::Get().Find("Movement");
  // Names must match letter for letter, including the spelling of timeElasped.
  for (const char* field : {"pathing", "timeElasped", "pathingCo", "moving"}) {
    EXPECT_NE(movement->FindField(field), nullptr) << field;
  }
  EXPECT_NE(movement->FindOperation("StopMovement"), nullptr);
  EXPECT_NE(engine::TypeRegistry::Get().Find("RagdollController")->FindOperation("EnableRagdoll"), nullptr);
}

}  // namespace
