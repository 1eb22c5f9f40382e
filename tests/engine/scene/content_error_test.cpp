// Content errors: each names the file, the object path and the field, and a scene with an error
// leaves nothing behind.
#include <gtest/gtest.h>

#include <map>

#include "tests/engine/scene/scene_test_support.h"

namespace {

using engine::ContentError;
using nlohmann::json;
using scene_test::Calls;

// One row of the table: the content to write, and the error that loading scenes/Broken.json from
// it must raise. The file, object and field have to match exactly, so a row also fixes which of
// them stay empty. A new row needs no code of its own, since the loop in the test treats all rows
// alike.
struct ErrorCase {
  // Label put in the failure trace; without it a failed check in the loop would not tell which row
  // it came from.
  const char* what;
  // Path inside the content folder mapped to the text of the file. Only rows whose fault involves
  // a template or a data asset that exists need entries here.
  std::map<std::string, std::string> files;  // besides scenes/Broken.json
  const char* scene;                         // text of scenes/Broken.json
  // The file that holds the fault, which is not always the scene: a bad value inside a placed
  // template is expected under templates/enemy.json, and a bad data asset under its own path.
  const char* file;
  // Names from the root down, joined by '/'. A placed template goes by the name given at the
  // placement ("Holder/Enemy2"), or by the template's own when none is given ("T"). For a fault
  // inside the template file the path starts at the template's root, so it is "Enemy/Gun" although
  // the scene calls the object Enemy4. Empty when the fault belongs to no object, as with
  // malformed JSON or a data asset.
  const char* object;
  // Normally the component type and field, as in "Probe.speed". If the entry can't be used as a
  // component, its zero-based index stands in: "components[1]" is the second entry of Enemy2.
  // Template overrides begin with "set.", and a data asset gives the bare field, such as "damage".
  const char* field;
  const char* message;  // a fragment of the message
};

// clang-format off
const ErrorCase kCases[] = {
    {"unknown component type", {},
     R"({"name": "Broken", "objects": [{"name": "Enemies", "children": [{"name": "Enemy2",
         "components": [{"type": "Probe"}, {"type": "EnemyControler"}]}]}]})",
     "scenes/Broken.json", "Enemies/Enemy2", "components[1]", "unknown component type 'EnemyControler'"},
    {"record used as a component", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "GunData"}]}]})",
     "scenes/Broken.json", "A", "components[0]", "not a component"},
    {"unknown field", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "cuont": 1}]}]})",
     "scenes/Broken.json", "A", "Probe.cuont", "unknown field"},
    {"run-time state set by content", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "targetBoundAtAwake": true}]}]})",
     "scenes/Broken.json", "A", "Probe.targetBoundAtAwake", "run-time state"},
    {"wrong value type", {},
     R"({"name": "Broken", "objects": [{"name": "A", "children": [{"name": "B",
         "components": [{"type": "Probe", "speed": "fast"}]}]}]})",
     "scenes/Broken.json", "A/B", "Probe.speed", "expected a number, got \"fast\""},
    {"wrong item in a list", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "targets": [{"ref": "A"}, 7]}]}]})",
     "scenes/Broken.json", "A", "Probe.targets", "item 1"},
    {"missing object reference", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "target": {"ref": "Ghost/Arm"}}]}]})",
     "scenes/Broken.json", "A", "Probe.target", "no object 'Ghost/Arm'"},
    {"reference to a missing component", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "peer": {"ref": "B"}}]},
         {"name": "B", "components": [{"type": "Marker"}]}]})",
     "scenes/Broken.json", "A", "Probe.peer", "has no component"},
    {"reference naming a component of another type", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "peer": {"ref": "B", "component": "Marker"}}]},
         {"name": "B", "components": [{"type": "Marker"}]}]})",
     "scenes/Broken.json", "A", "Probe.peer", "not of the field's type"},
    {"a bare text instead of a reference", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "target": "B"}]}]})",
     "scenes/Broken.json", "A", "Probe.target", "expected a reference"},
    {"template root in a scene", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "target": {"ref": "."}}]}]})",
     "scenes/Broken.json", "A", "Probe.target", "a scene has none"},
    {"unknown layer", {},
     R"({"name": "Broken", "objects": [{"name": "A", "layer": "Enemies"}]})",
     "scenes/Broken.json", "A", "layer", "unknown layer"},
    {"layer out of range", {},
     R"({"name": "Broken", "objects": [{"name": "A", "layer": 40}]})",
     "scenes/Broken.json", "A", "layer", "0 to 31"},
    {"bad position", {},
     R"({"name": "Broken", "objects": [{"name": "A", "position": [1, 2]}]})",
     "scenes/Broken.json", "A", "position", "[x, y, z]"},
    {"unknown object key", {},
     R"({"name": "Broken", "objects": [{"name": "A", "colour": [1, 0, 0]}]})",
     "scenes/Broken.json", "A", "colour", "unknown key"},
    {"scene named differently from its file", {},
     R"({"name": "Level9", "objects": []})",
     "scenes/Broken.json", "", "name", "named 'Level9'"},
    {"malformed JSON", {},
     "{\"name\": \"Broken\",\n \"objects\": [\n  {\"name\": \"A\",}\n ]}",
     "scenes/Broken.json", "", "", "malformed JSON at line 3"},
    {"missing template file", {},
     R"({"name": "Broken", "objects": [{"name": "Holder", "children": [{"template": "characters/enmy", "name": "Enemy2"}]}]})",
     "scenes/Broken.json", "Holder/Enemy2", "template", "no file 'templates/characters/enmy.json'"},
    {"template path leaving the content folder", {},
     R"({"name": "Broken", "objects": [{"template": "../secrets", "name": "X"}]})",
     "scenes/Broken.json", "X", "template", "may not contain '..'"},
    {"absolute asset path", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "gun": {"asset": "/etc/passwd"}}]}]})",
     "scenes/Broken.json", "A", "Probe.gun", "must be relative"},
    {"set on a child the template lacks", {{"templates/t.json", R"({"name": "T", "components": [{"type": "Probe"}]})"}},
     R"({"name": "Broken", "objects": [{"template": "t", "set": {"Barrel:Probe": {"count": 1}}}]})",
     "scenes/Broken.json", "T", "set.Barrel:Probe", "no object 'Barrel'"},
    {"set with a bad value", {{"templates/t.json", R"({"name": "T", "components": [{"type": "Probe"}]})"}},
     R"({"name": "Broken", "objects": [{"template": "t", "name": "T2", "set": {"Probe": {"count": "many"}}}]})",
     "scenes/Broken.json", "T2", "set.Probe.count", "expected a whole number"},
    {"error inside a placed template", {{"templates/enemy.json", R"({"name": "Enemy", "children": [{"name": "Gun", "components": [{"type": "Probe", "count": 1.5}]}]})"}},
     R"({"name": "Broken", "objects": [{"template": "enemy", "name": "Enemy4"}]})",
     "templates/enemy.json", "Enemy/Gun", "Probe.count", "placed at 'Enemy4' in scenes/Broken.json"},
    {"data asset of another type", {{"data/coins/gold.json", R"({"type": "CoinData", "value": 5})"}},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "gun": {"asset": "data/coins/gold"}}]}]})",
     "data/coins/gold.json", "", "type", "the field needs a GunData"},
    {"bad field in a data asset", {{"data/guns/pistol.json", R"({"type": "GunData", "damage": "lots"})"}},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "gun": {"asset": "data/guns/pistol"}}]}]})",
     "data/guns/pistol.json", "", "damage", "referred to from scenes/Broken.json: object 'A': field 'Probe.gun'"},
    {"missing data asset", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "gun": {"asset": "data/guns/nope"}}]}]})",
     "scenes/Broken.json", "A", "Probe.gun", "no file 'data/guns/nope.json'"},
    {"resource kind nobody loads", {},
     R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "Probe", "hologram": {"hologram": "x"}}]}]})",
     "scenes/Broken.json", "A", "Probe.hologram", "no loader for 'hologram' resources"},
};
// clang-format on

class ContentErrors : public scene_test::SceneFixture {};

// Runs each row through a real load and compares the caught error with it, then checks that the
// world is as it was before the load. The checks after the catch also run when nothing was thrown,
// so a scene that wrongly loads is reported together with what it left.
TEST_F(ContentErrors, EveryErrorNamesFileObjectAndFieldAndTheSceneLeavesNothingBehind) {
  // This object is in the fixture's world, which the loop never loads into; it is there for the
  // count after the loop.
  world_.CreateObject("Survivor");
  const std::size_t objectsBefore = world_.ObjectCount();
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Declared before the world so that it is destroyed after it: the SceneManager owned by that
    // world was given this folder.
    scene_test::TempContent content;
    for (const auto& [path, text] : c.files) content.Write(path, std::string_view(text));
    content.Write("scenes/Broken.json", std::string_view(c.scene));
    // Written, like the other files, before the SceneManager is created over the folder, so it
    // makes no difference when the manager reads them.
    content.Write("build.json", R"({"scenes": ["Broken"]})");
    // A world of its own per case, so every case starts from the same content.
    engine::World world;
    world.CreateObject("Survivor");
    auto& scenes = world.AddModule(std::make_unique<engine::SceneManager>(world, content.Dir()));
    // The call log is shared between rows, so it must be emptied before the load for the emptiness
    // check below to speak of this row alone.
    Calls().clear();
    try {
      scenes.LoadSceneNow("Broken");
      // Adds a failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << "the scene loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), c.file) << e.what();
      EXPECT_EQ(e.object(), c.object) << e.what();
      EXPECT_EQ(e.field(), c.field) << e.what();
      // Only a fragment is compared, which leaves the rest of the wording free to change. For the
      // fault inside a placed template the fragment is the placement, the one part that leads back
      // from the template to the scene.
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
    }
    // The one object is Survivor. Had the row with objects A and B left both behind, the count
    // would be 3.
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_TRUE(Calls().empty()) << "a component of the failed scene woke";
    EXPECT_EQ(scenes.activeSceneName(), "");
  }
  EXPECT_EQ(world_.ObjectCount(), objectsBefore);
}

// A load asked for with LoadScene fails later, inside Step, while another scene is running. The
// running scene must come through whole, and the request must not be tried again.
TEST_F(ContentErrors, AFailedLoadAtTheEndOfAFrameKeepsTheCurrentScene) {
  WriteScene("Good",
             json::parse(R"({"name": "Good", "objects": [{"name": "A", "components": [{"type": "Probe"}]},
                                                                 {"name": "B"}]})"));
  // C is valid and comes before the faulty D, so the load meets a good object before the error and
  // must not leave it in the world.
  WriteScene("Bad",
             json::parse(R"({"name": "Bad", "objects": [{"name": "C", "components": [{"type": "Probe"}]},
                                                               {"name": "D", "components": [{"type": "Nope"}]}]})"));
  scenes_->LoadSceneNow("Good");
  // Gives Good its first frame before the count is taken and the log cleared, so that nothing from
  // its start is put down to the failed load.
  Step();
  const std::size_t objects = world_.ObjectCount();
  Calls().clear();

  // Stands outside any EXPECT_THROW: Bad exists, so the request itself is accepted and its broken
  // content shows only in the next Step.
  scenes_->LoadScene("Bad");
  EXPECT_THROW(Step(), ContentError);
  EXPECT_EQ(world_.ObjectCount(), objects);
  // The count alone can't tell the scenes apart, since Good and Bad list two objects each; looking
  // for A and C rules out a swap.
  EXPECT_NE(scene_test::FindAny(world_, "A"), nullptr);
  EXPECT_EQ(scene_test::FindAny(world_, "C"), nullptr);
  EXPECT_EQ(scenes_->activeSceneName(), "Good");
  EXPECT_TRUE(Calls().empty());
  // The failed request is gone: the next frames run normally.
  EXPECT_NO_THROW(Step(2));
}

// No Step is run here, so the errors have to come from the calls themselves, unlike a scene that
// exists but has bad content.
TEST_F(ContentErrors, UnknownScenesAreRefusedAtTheCall) {
  WriteScene("Only", json::parse(R"({"name": "Only", "objects": []})"));
  EXPECT_THROW(scenes_->LoadScene("Missing"), ContentError);
  // Only one scene is written, so index 5 lies past the end and -1 before the start.
  EXPECT_THROW(scenes_->LoadScene(5), ContentError);
  EXPECT_THROW(scenes_->LoadScene(-1), ContentError);
  EXPECT_THROW(scenes_->LoadSceneAsync("Missing"), ContentError);
}

}  // namespace
