// The physics components in content: their type names, their fields, and the collider's "enabled"
// switch; the shipped ragdoll template through the scene loader when the build has it.
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "tests/engine/physics/physics_test_support.h"

#if TORVEX_PHYSICS_WITH_SCENE
#include "engine/media/media_resources.h"
#include "engine/media/media_types.h"
#include "engine/replay/replay_object.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/template.h"
#endif

namespace {

using namespace physics_test;
using nlohmann::json;

TEST(PhysicsContent, EveryComponentIsRegisteredWithItsFields) {
  engine::RegisterPhysicsTypes();
  engine::RegisterPhysicsTypes();  // twice is harmless
  // The table lists fields that must exist. A further field on a type does not fail the test, but
  // renaming or dropping a listed one does, and so would break content that uses it.
  const struct {
    const char* type;
    std::vector<const char*> fields;
  } expected[] = {
      {"Rigidbody",
       {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "interpolate", "freezeRotation"}},
      {"BoxCollider", {"center", "size", "isTrigger", "enabled"}},
      {"SphereCollider", {"center", "radius", "isTrigger", "enabled"}},
      {"CapsuleCollider", {"center", "radius", "height", "direction", "isTrigger", "enabled"}},
      {"HingeJoint", {"connectedBody", "anchor", "axis", "useLimits", "min", "max"}},
      {"CharacterJoint",
       {"connectedBody", "anchor", "axis", "swingAxis", "twistLimit", "swing1Limit", "swing2Limit"}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.type);
    const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(e.type);
    // Asserted, not just expected, because the lines below dereference it.
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isComponent());
    for (const char* field : e.fields) EXPECT_NE(info->FindField(field), nullptr) << field;
  }
  const engine::TypeInfo* collider = engine::TypeRegistry::Get().Find("Collider");
  ASSERT_NE(collider, nullptr);
  EXPECT_FALSE(collider->isComponent());  // a base: content names it in references only
  EXPECT_TRUE(engine::TypeRegistry::Get().Find("BoxCollider")->IsA(*collider));
}

// Fields given in the JSON must arrive, and those left out must keep their defaults. The height of
// the centre of mass follows from the object's y of 5 plus the box's centre at 0.5; the trigger
// sphere at the object's own origin does not pull it down.
TEST(PhysicsContent, DefaultsAndFieldsAsContentGivesThem) {
  engine::RegisterPhysicsTypes();
  World world;
  GameObject& crate = BuildFromJson(world, json::parse(R"({
    "name": "Crate", "position": [0, 5, 0],
    "components": [
      {"type": "Rigidbody", "mass": 3, "drag": 0.5},
      {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0]},
      {"type": "SphereCollider", "radius": 0.25, "isTrigger": true, "enabled": false}
    ]})"));
  Rigidbody& body = *crate.GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body.mass(), 3);
  EXPECT_FLOAT_EQ(body.drag(), 0.5f);
  // Not given in the JSON, like the four values below: these are the defaults.
  EXPECT_FLOAT_EQ(body.angularDrag(), 0.05f);
  EXPECT_TRUE(body.useGravity());
  EXPECT_FALSE(body.isKinematic());
  EXPECT_FALSE(body.interpolate());
  auto* box = crate.GetComponent<engine::BoxCollider>();
  EXPECT_EQ(box->size(), (Vec3{2, 1, 1}));
  EXPECT_EQ(box->center(), (Vec3{0, 0.5f, 0}));
  EXPECT_TRUE(box->enabled());
  auto* sphere = crate.GetComponent<engine::SphereCollider>();
  EXPECT_FALSE(sphere->enabled());
  // Reads the switch back through reflection. It has to follow SetEnabled as well as the value
  // loaded from content.
  EXPECT_EQ(engine::InspectComponent(*sphere, "enabled"), json(false));
  sphere->SetEnabled(true);
  EXPECT_EQ(engine::InspectComponent(*sphere, "enabled"), json(true));
  // Counts colliders, not objects or bodies: the box and the newly enabled sphere sit on one
  // object. No frame has been stepped since the switch.
  EXPECT_EQ(PhysicsWorld::Of(world).colliderCount(), 2u);
  // The box sits half a unit up: so does the body's centre of mass.
  EXPECT_NEAR(body.worldCenterOfMass().y, 5.5f, 1e-4f);

  // Made outside any world, so these values come from the component's construction alone.
  engine::CapsuleCollider capsule;  // defaults
  EXPECT_FLOAT_EQ(capsule.radius(), 0.5f);
  EXPECT_FLOAT_EQ(capsule.height(), 2);
  EXPECT_EQ(capsule.direction(), 1);
}

TEST(PhysicsContent, BadFieldValuesAreContentErrorsNamingTheField) {
  engine::RegisterPhysicsTypes();
  World world;
  // Builds the text and expects a ContentError whose field mentions the given name. An exception
  // of another type is not caught here and fails the test.
  auto expectError = [&](const char* text, const char* field) {
    SCOPED_TRACE(text);
    try {
      BuildFromJson(world, json::parse(text));
      // FAIL records the failure and returns from the lambda; it throws nothing, so the handler
      // below cannot swallow it.
      FAIL() << "no error";
    } catch (const engine::ContentError& e) {
      // A substring is enough, so the error may report a longer path that contains the field's
      // name.
      EXPECT_NE(e.field().find(field), std::string::npos) << e.what();
    }
  };
  expectError(R"({"name": "A", "components": [{"type": "Rigidbody", "mass": "heavy"}]})", "mass");
  expectError(R"({"name": "B", "components": [{"type": "BoxCollider", "enabled": "no"}]})", "enabled");
  // The field is called "center", so this spelling is unknown. It must be reported, not skipped,
  // or a typing slip in content would silently leave the default in place.
  expectError(R"({"name": "C", "components": [{"type": "SphereCollider", "centre": [0, 0, 0]}]})", "centre");
}

#if TORVEX_PHYSICS_WITH_SCENE
// The types and loaders are registered before the template is loaded, since the template names
// components and resources that are looked up by them.
TEST(PhysicsContent, TheRagdollTemplateLoadsThroughTheSceneLoader) {
  engine::RegisterPhysicsTypes();
  engine::RegisterMediaTypes();            // the limbs' meshes
  engine::RegisterReplayTypes();           // and their kill-cam markers
  engine::RegisterMediaResourceLoaders();  // the face's materials
  World world;
  engine::ResourceCache cache(std::string(TORVEX_SOURCE_DIR) + "/content");
  auto tmpl = cache.Load<engine::Template>("characters/ragdoll");
  GameObject& ragdoll = engine::Instantiate(world, *tmpl, {0, 0, 0}, Quat());
  std::vector<Rigidbody*> bodies;
  ragdoll.GetComponentsInChildren(bodies);
  // The search includes the root: its main body and eleven limbs make twelve.
  EXPECT_EQ(bodies.size(), 12u);
  std::vector<engine::Joint*> joints;
  // Asks for the base class, so joints of different kinds are gathered together. Ten joints link
  // eleven limbs as a tree, which leaves one limb without a joint of its own.
  ragdoll.GetComponentsInChildren(joints);
  EXPECT_EQ(joints.size(), 10u);
  EXPECT_NE(ragdoll.FindChild("Head"), nullptr);
  // A joint refers to its other body by reference in the content, so a null here would mean the
  // reference was not resolved while instantiating.
  for (engine::Joint* j : joints) EXPECT_NE(j->connectedBody(), nullptr) << j->gameObject().name();
  StepFrames(world, 10);
  EXPECT_EQ(PhysicsWorld::Of(world).colliderCount(), 1u);  // animated: only the main capsule
}
#endif

}  // namespace
