// Building scene objects from content: settings, components, fields and references.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using engine::GameObject;
using nlohmann::json;
using scene_test::Calls;
using scene_test::FindAny;
using scene_test::Probe;
using scene_test::ProbeAt;

// Loads small scenes given as JSON and inspects the objects, components and references that come
// out. LoadObjects writes the scene and its build list and loads it at once, with no frame
// stepped, so the logs compared here hold no Start calls. Probe notes during Awake whether its
// references were bound, which lets a test check the order of building as well as the result.
class SceneBuild : public scene_test::SceneFixture {};

TEST_F(SceneBuild, ObjectsTakeTheirNameTagLayerActiveFlagPoseAndChildren) {
  LoadObjects(json::parse(R"([
    {"name": "Player", "tag": "Player", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "scale": [2, 2, 2],
     "children": [{"name": "GunPoint", "position": [0, 1, 0], "layer": 10, "active": false}]},
    {"name": "Plain"}
  ])"));

  GameObject* player = FindAny(world_, "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), engine::layers::kPlayer);
  EXPECT_EQ(player->transform().localPosition(), (engine::Vec3{1, 2, 3}));
  EXPECT_NEAR(player->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(player->transform().localScale(), (engine::Vec3{2, 2, 2}));
  ASSERT_EQ(player->childCount(), 1u);

  GameObject* gunPoint = FindAny(world_, "Player/GunPoint");
  ASSERT_NE(gunPoint, nullptr);
  // The child gives its layer as the number 10 where the parent uses a name; both forms are
  // accepted.
  EXPECT_EQ(gunPoint->layer(), engine::layers::kBullet);
  EXPECT_FALSE(gunPoint->activeSelf());
  // The parent is at y 2 with scale 2 and the child sits 1 above it, so 2 + 2 * 1 = 4. The
  // parent's turn about the y axis does not change the height.
  EXPECT_NEAR(gunPoint->transform().position().y, 4, 1e-4);  // the parent's pose and scale apply

  GameObject* plain = FindAny(world_, "Plain");
  ASSERT_NE(plain, nullptr);
  // Plain sets nothing but its name, so these are the defaults for keys left out.
  EXPECT_EQ(plain->tag(), "Untagged");
  EXPECT_EQ(plain->layer(), engine::layers::kDefault);
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_EQ(scenes_->activeSceneName(), "Test");
  EXPECT_EQ(scenes_->activeSceneBuildIndex(), 0);
}

TEST_F(SceneBuild, FieldsAreBoundBeforeAnyComponentWakesSoReferencesMayPointForward) {
  // First points at Last and Last points back at First, so no order of building one object
  // completely before the other could bind both.
  LoadObjects(json::parse(R"([
    {"name": "First", "components": [{"type": "Probe", "count": 3, "speed": 2.5, "label": "one",
       "offset": [1, 0, -1], "target": {"ref": "Last/Deep"}, "peer": {"ref": "Last"},
       "targets": [{"ref": "Last"}, {"ref": "First"}]}]},
    {"name": "Last", "components": [{"type": "Probe", "target": {"ref": "First"}}],
     "children": [{"name": "Deep"}]}
  ])"));

  Probe* first = ProbeAt(world_, "First");
  Probe* last = ProbeAt(world_, "Last");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(first->count, 3);
  EXPECT_FLOAT_EQ(first->speed, 2.5f);
  EXPECT_EQ(first->label, "one");
  EXPECT_EQ(first->offset, (engine::Vec3{1, 0, -1}));
  EXPECT_EQ(first->target.Get(), FindAny(world_, "Last/Deep"));
  // The JSON names an object, but the field is a Ref to a Probe, so it binds to that component on
  // the object.
  EXPECT_EQ(first->peer.Get(), last);
  ASSERT_EQ(first->targets.size(), 2u);
  EXPECT_EQ(first->targets[0].Get(), &last->gameObject());
  EXPECT_EQ(first->targets[1].Get(), &first->gameObject());
  // Probe sets this flag inside Awake, so true proves the binding came before the call and not
  // just before the load returned.
  EXPECT_TRUE(first->targetBoundAtAwake);
  EXPECT_TRUE(last->targetBoundAtAwake);
  // Each object wakes and is enabled before the next one wakes, in the order of the list. Deep has
  // no Probe and logs nothing.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake First", "Enable First", "Awake Last", "Enable Last"}));
}

TEST_F(SceneBuild, ReferencesFollowTheContentRules) {
  // A kept object from an earlier scene, reachable with a leading '/'.
  GameObject& kept = world_.CreateObject("Music");
  // Objects made at run time go with the old scene unless kept, so without this /Music would have
  // nothing to find.
  world_.KeepAcrossLoads(kept);
  LoadObjects(json::parse(R"([
    {"name": "Canvas", "children": [{"name": "Text"}]},
    {"name": "Twin", "components": [{"type": "Marker"}, {"type": "Probe"}, {"type": "Probe", "label": "second"}]},
    {"name": "Twin"},
    {"name": "Refs", "components": [
      {"type": "Probe", "label": "plain", "target": {"ref": "Canvas/Text"}},
      {"type": "Probe", "label": "slash", "target": {"ref": "/Canvas/Text"}},
      {"type": "Probe", "label": "kept", "target": {"ref": "/Music"}},
      {"type": "Probe", "label": "first", "peer": {"ref": "Twin"}},
      {"type": "Probe", "label": "null", "target": null}
    ]}
  ])"));

  GameObject* refs = FindAny(world_, "Refs");
  ASSERT_NE(refs, nullptr);
  std::vector<Probe*> probes;
  refs->GetComponents(probes);
  ASSERT_EQ(probes.size(), 5u);
  GameObject* text = FindAny(world_, "Canvas/Text");
  EXPECT_EQ(probes[0]->target.Get(), text);
  EXPECT_EQ(probes[1]->target.Get(), text);
  EXPECT_EQ(probes[2]->target.Get(), &kept);
  // The first root of that name, and on it the first component of the field's type.
  GameObject* twin = FindAny(world_, "Twin");
  ASSERT_NE(probes[3]->peer.Get(), nullptr);
  EXPECT_EQ(&probes[3]->peer->gameObject(), twin);
  // The empty label tells the two Probes on Twin apart, as the later one is labelled second. The
  // Marker ahead of them is passed over because its type does not fit the field.
  EXPECT_EQ(probes[3]->peer->label, "");
  // An explicit null is valid content and leaves the reference empty.
  EXPECT_EQ(probes[4]->target.Get(), nullptr);
}

TEST_F(SceneBuild, ComponentsAcceptEnabledAndObjectsBuiltInactiveWakeWhenShown) {
  LoadObjects(json::parse(R"([
    {"name": "Off", "components": [{"type": "Probe", "enabled": false}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}
  ])"));
  Probe* off = ProbeAt(world_, "Off");
  Probe* hidden = ProbeAt(world_, "Hidden");
  ASSERT_NE(off, nullptr);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(off->enabled());
  EXPECT_TRUE(off->awake());
  EXPECT_FALSE(hidden->awake());
  // A disabled component still wakes but is not enabled, so Off logs one call. Hidden logs none
  // while its object is inactive.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake Off"}));
  // Waking happens inside this call; no frame is stepped before the check.
  hidden->gameObject().SetActive(true);
  EXPECT_TRUE(hidden->awake());
}

}  // namespace
