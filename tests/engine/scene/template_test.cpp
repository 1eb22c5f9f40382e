// Templates: instantiation, references inside copies, placements with overrides, scene membership.
#include <gtest/gtest.h>

#include "engine/scene/instantiate.h"
#include "engine/scene/resource_cache.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using engine::ContentError;
using engine::GameObject;
using engine::Template;
using nlohmann::json;
using scene_test::Calls;
using scene_test::FindAny;
using scene_test::GunData;
using scene_test::Probe;
using scene_test::ProbeAt;

// Paths in these references start at the template's root, whichever object holds the component:
// the brain's "Gun/Muzzle" is the muzzle two levels down, and the "." on Gun is the Enemy root,
// not Gun. A reference to a component, such as peer, names the object that carries it, so "Gun"
// gives Gun's Probe. Several tests count on these names, on the three Probes and on Muzzle's count
// of 1.
const char* kEnemy = R"({
  "name": "Enemy", "tag": "Enemy", "layer": "Enemy",
  "components": [{"type": "Probe", "label": "brain", "target": {"ref": "Gun/Muzzle"}, "peer": {"ref": "Gun"}}],
  "children": [
    {"name": "Gun", "components": [{"type": "Probe", "label": "gun", "target": {"ref": "."}}],
     "children": [{"name": "Muzzle", "components": [{"type": "Probe", "count": 1}]}]}
  ]
})";

class Templates : public scene_test::SceneFixture {
 protected:
  // Runs before each test body, so the file is there before anything loads it. The name given to
  // Load leaves out the templates/ folder and the .json ending.
  Templates() { content_.Write("templates/characters/enemy.json", std::string_view(kEnemy)); }
  std::shared_ptr<const Template> Enemy() { return scenes_->resources().Load<Template>("characters/enemy"); }
};

TEST_F(Templates, EachCopyRefersToItsOwnObjects) {
  LoadObjects(json::array());
  auto tmpl = Enemy();
  GameObject& a = engine::Instantiate(*tmpl);
  GameObject& b = engine::Instantiate(*tmpl, {5, 0, 0}, engine::Quat::Euler(0, 90, 0));

  ASSERT_NE(&a, &b);
  // Both copies exist before either is checked, so a reference that reached into the other copy
  // would show up as a wrong pointer.
  for (GameObject* copy : {&a, &b}) {
    SCOPED_TRACE(copy == &a ? "first copy" : "second copy");
    EXPECT_EQ(copy->name(), "Enemy");
    EXPECT_EQ(copy->tag(), "Enemy");
    Probe* brain = copy->GetComponent<Probe>();
    Probe* gun = copy->FindChild("Gun")->GetComponent<Probe>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(brain->target.Get(), copy->FindChild("Gun/Muzzle"));
    EXPECT_EQ(brain->peer.Get(), gun);
    EXPECT_EQ(gun->target.Get(), copy);
    EXPECT_TRUE(brain->targetBoundAtAwake);
  }
  EXPECT_EQ(a.transform().position(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(b.transform().position(), (engine::Vec3{5, 0, 0}));
  EXPECT_NEAR(b.transform().eulerAngles().y, 90, 1e-3);
  // Both copies share the one loaded template.
  EXPECT_EQ(Enemy().get(), tmpl.get());
}

TEST_F(Templates, InstantiateWakesTheCopyAtOnceAndStartsItNextFrame) {
  LoadObjects(json::array());
  Calls().clear();
  engine::Instantiate(*Enemy());
  // Each object gets Awake and Enable as a pair before its child's turn, parent first. The whole
  // list is compared, so a Start that came too early would fail here.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake Enemy", "Enable Enemy", "Awake Gun", "Enable Gun",
                                               "Awake Muzzle", "Enable Muzzle"}));
  Calls().clear();
  Step();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Start Enemy", "Start Gun", "Start Muzzle"}));
}

TEST_F(Templates, UnderAParentTheCopyKeepsItsLocalPoseOrTakesTheWorldPoseGiven) {
  content_.Write("templates/marker.json", R"({"name": "Marker", "position": [0, 1, 0]})");
  LoadObjects(json::parse(R"([{"name": "Holder", "position": [10, 0, 0]}])"));
  auto tmpl = scenes_->resources().Load<Template>("marker");
  GameObject* holder = FindAny(world_, "Holder");
  // With only a parent given, the template's position is local: [0, 1, 0] under a holder at [10,
  // 0, 0] ends at (10, 1, 0). With a position given as well, that is the world position, so the
  // copy lands on (1, 2, 3) and not on (11, 2, 3).
  GameObject& local = engine::Instantiate(*tmpl, holder);
  GameObject& placed = engine::Instantiate(*tmpl, {1, 2, 3}, engine::Quat(), holder);
  EXPECT_EQ(local.parent(), holder);
  EXPECT_EQ(local.transform().position(), (engine::Vec3{10, 1, 0}));
  EXPECT_EQ(placed.transform().position(), (engine::Vec3{1, 2, 3}));
}

TEST_F(Templates, PlacementsRenameOverrideAndAddChildrenAndTheSceneCanReferToThem) {
  // A key in "set" is a component on the copy's root, or a path below it, a colon and the
  // component, as in "Gun/Muzzle:Probe". References written in the scene, in "set" and in added
  // children too, start at the scene's top level, hence the full "Enemies/Enemy2/Gun" on Hat.
  // Player comes after the enemy that refers to it, so that reference can only be bound once
  // Player exists.
  LoadObjects(json::parse(R"([
    {"name": "Enemies", "children": [
      {"template": "characters/enemy", "name": "Enemy2", "position": [2, 0, 8], "tag": "Boss", "active": true,
       "set": {"Probe": {"label": "overridden", "target": {"ref": "Player"}},
               "Gun/Muzzle:Probe": {"count": 12}},
       "children": [{"name": "Hat", "components": [{"type": "Probe", "target": {"ref": "Enemies/Enemy2/Gun"}}]}]},
      {"template": "characters/enemy"}
    ]},
    {"name": "Player", "components": [{"type": "Probe", "target": {"ref": "Enemies/Enemy2/Gun/Muzzle"}}]}
  ])"));

  GameObject* enemy2 = FindAny(world_, "Enemies/Enemy2");
  ASSERT_NE(enemy2, nullptr);
  EXPECT_EQ(enemy2->tag(), "Boss");
  EXPECT_EQ(enemy2->transform().localPosition(), (engine::Vec3{2, 0, 8}));
  Probe* brain = enemy2->GetComponent<Probe>();
  EXPECT_EQ(brain->label, "overridden");
  EXPECT_EQ(brain->target.Get(), FindAny(world_, "Player"));  // the override's reference is the scene's
  EXPECT_EQ(brain->peer.Get(), ProbeAt(world_, "Enemies/Enemy2/Gun"));  // the template's own stays
  EXPECT_EQ(ProbeAt(world_, "Enemies/Enemy2/Gun/Muzzle")->count, 12);
  EXPECT_EQ(ProbeAt(world_, "Enemies/Enemy2/Hat")->target.Get(), FindAny(world_, "Enemies/Enemy2/Gun"));
  EXPECT_EQ(ProbeAt(world_, "Player")->target.Get(), FindAny(world_, "Enemies/Enemy2/Gun/Muzzle"));

  // The second placement gives no name, so it keeps the template's "Enemy". It also shows that the
  // overrides on Enemy2 changed that copy alone: count is still 1 here and 12 there.
  GameObject* plain = FindAny(world_, "Enemies/Enemy");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ProbeAt(world_, "Enemies/Enemy/Gun/Muzzle")->count, 1);
  EXPECT_EQ(plain->GetComponent<Probe>()->target.Get(), FindAny(world_, "Enemies/Enemy/Gun/Muzzle"));
}

TEST_F(Templates, TemplatesMayPlaceTemplatesButNotThemselves) {
  // The override on Left is written in squad, so its "Right" is looked up from the squad's root
  // and gives the sibling. Right has no override and keeps the enemy template's own reference,
  // which stays inside that nested copy.
  content_.Write("templates/squad.json", R"({"name": "Squad", "children": [
      {"template": "characters/enemy", "name": "Left", "set": {"Probe": {"target": {"ref": "Right"}}}},
      {"template": "characters/enemy", "name": "Right"}]})");
  content_.Write("templates/loop_a.json", R"({"name": "A", "children": [{"template": "loop_b"}]})");
  content_.Write("templates/loop_b.json", R"({"name": "B", "children": [{"template": "loop_a"}]})");
  LoadObjects(json::array());

  GameObject& squad = engine::Instantiate(*scenes_->resources().Load<Template>("squad"));
  EXPECT_EQ(squad.FindChild("Left")->GetComponent<Probe>()->target.Get(), squad.FindChild("Right"));
  EXPECT_EQ(squad.FindChild("Right")->GetComponent<Probe>()->target.Get(),
            squad.FindChild("Right/Gun/Muzzle"));

  const std::size_t objects = world_.ObjectCount();
  try {
    engine::Instantiate(*scenes_->resources().Load<Template>("loop_a"));
    ADD_FAILURE() << "a template placing itself was built";
  } catch (const ContentError& e) {
    // The error names the file whose placement closes the loop, loop_b, and not loop_a that was
    // asked for.
    EXPECT_EQ(e.file(), "templates/loop_b.json") << e.what();
    EXPECT_NE(e.message().find("places itself"), std::string::npos) << e.what();
  }
  EXPECT_EQ(world_.ObjectCount(), objects);
}

TEST_F(Templates, ALongChainOfTemplatesEndsInAnErrorNotTheStack) {
  // Each template's root places the next one: no object nests deeper, only the templates do.
  constexpr int kChain = 2000;
  // File i holds nothing but a placement of i + 1, from chain/0 up to chain/2000, which ends the
  // chain with a plain object. No template here places itself, so the loop check cannot be what
  // stops this; the depth limit has to.
  for (int i = 0; i < kChain; ++i) {
    content_.Write("templates/chain/" + std::to_string(i) + ".json",
                   "{\"template\": \"chain/" + std::to_string(i + 1) + "\"}");
  }
  content_.Write("templates/chain/" + std::to_string(kChain) + ".json", R"({"name": "End"})");
  LoadObjects(json::array());
  const std::size_t objects = world_.ObjectCount();
  try {
    engine::Instantiate(*scenes_->resources().Load<Template>("chain/0"));
    ADD_FAILURE() << "a 2000-template chain was built";
  } catch (const ContentError& e) {
    EXPECT_NE(e.message().find("placed inside each other more than 32 deep"), std::string::npos) << e.what();
  }
  EXPECT_EQ(world_.ObjectCount(), objects);
}

TEST_F(Templates, CopiesGoWithTheSceneUnlessPlacedUnderAKeptObject) {
  WriteScene(
      "One",
      json::parse(R"({"name": "One", "objects": [{"name": "App", "components": [{"type": "Keeper"}]}]})"));
  WriteScene("Two", json::parse(R"({"name": "Two", "objects": []})"));
  scenes_->LoadSceneNow("One");
  GameObject* app = FindAny(world_, "App");
  ASSERT_NE(app, nullptr);
  GameObject& loose = engine::Instantiate(*Enemy());
  GameObject& held = engine::Instantiate(*Enemy(), app);
  // A Ref turns false once its object is destroyed, so it can be tested after the scene change,
  // when the plain reference to the loose copy no longer refers to a living object.
  engine::Ref<GameObject> looseRef(loose);
  engine::Ref<GameObject> heldRef(held);

  scenes_->LoadScene("Two");
  Step();
  EXPECT_FALSE(looseRef);
  EXPECT_TRUE(heldRef);
  EXPECT_EQ(held.parent(), app);
}

TEST_F(Templates, EachInstantiationIsTracedAndAFailedOneBuildsNothing) {
  // Fine comes before Bad and has nothing wrong with it, so the checks below would catch a build
  // that left earlier objects behind when a later one failed.
  content_.Write("templates/broken.json", R"({"name": "Broken", "children": [
      {"name": "Fine", "components": [{"type": "Probe"}]},
      {"name": "Bad", "components": [{"type": "Probe", "target": {"ref": "Nowhere"}}]}]})");
  LoadObjects(json::array());
  scene_test::RecordingSink sink;
  engine::Instantiate(*Enemy());
  ASSERT_EQ(sink.Of("spawn").size(), 1u);
  EXPECT_EQ(sink.Of("spawn")[0], (json{{"template", "characters/enemy"}, {"object", "Enemy"}}));

  const std::size_t objects = world_.ObjectCount();
  Calls().clear();
  try {
    engine::Instantiate(*scenes_->resources().Load<Template>("broken"));
    ADD_FAILURE() << "a broken template was built";
  } catch (const ContentError& e) {
    // The error leads to the exact place: the file, the object's path with the template's root in
    // front, and the component with its field.
    EXPECT_EQ(e.file(), "templates/broken.json");
    EXPECT_EQ(e.object(), "Broken/Bad");
    EXPECT_EQ(e.field(), "Probe.target");
    EXPECT_NE(e.message().find("below the template's root"), std::string::npos) << e.what();
  }
  // A failed build has no side effects: no objects left, no Awake or Enable called, and still the
  // single spawn record from the Enemy above.
  EXPECT_EQ(world_.ObjectCount(), objects);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(sink.Of("spawn").size(), 1u);
}

TEST_F(Templates, ATemplateFieldHoldsTheSharedTemplate) {
  LoadObjects(json::parse(
      R"([{"name": "Spawner", "components": [{"type": "Probe", "spawn": {"template": "characters/enemy"}}]}])"));
  Probe* spawner = ProbeAt(world_, "Spawner");
  ASSERT_NE(spawner->spawn, nullptr);
  EXPECT_EQ(spawner->spawn.get(), Enemy().get());
  EXPECT_EQ(engine::InspectComponent(*spawner, "spawn"), "characters/enemy");
  GameObject& copy = engine::Instantiate(*spawner->spawn, &spawner->gameObject());
  EXPECT_EQ(copy.parent(), &spawner->gameObject());
}

// --- later copies follow the first copy's plan ---------------------------------------------------

TEST_F(Templates, CopiesPlacedInOneSceneEachReferToTheirOwnObjectsAndTakeTheirOwnOverrides) {
  content_.Write("data/guns/pistol.json", R"({"type": "GunData", "damage": 3})");
  // The template mixes what a plan has to carry over: single and listed references, a shared
  // asset, a plain value, and a child that is inactive, scaled and on its own layer.
  content_.Write("templates/armed.json", R"({"name": "Armed", "components": [
      {"type": "Probe", "target": {"ref": "Gun"}, "targets": [{"ref": "Gun"}, {"ref": "."}],
       "gun": {"asset": "data/guns/pistol"}, "label": "armed"}],
    "children": [{"name": "Gun", "active": false, "layer": 3, "scale": [2, 2, 2],
                  "components": [{"type": "Marker", "weight": 1}]}]})");
  json objects = json::array();
  for (int i = 0; i < 3; ++i) {
    // In these braces a list of pairs that start with a string becomes a JSON object, and {i, 0,
    // 0} becomes an array. The weights 10, 11 and 12 differ so that an override landing on the
    // wrong copy is seen.
    objects.push_back({{"template", "armed"},
                       {"name", "Armed" + std::to_string(i)},
                       {"position", {i, 0, 0}},
                       {"set", {{"Gun:Marker", {{"weight", 10 + i}}}}}});
  }
  // The second load follows the plan kept with the cache from its first copy on, binding each
  // copy's own fields as it is made: the placements' overrides still come after them.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "first load" : "second load");
    LoadObjects(objects);
    auto tmpl = scenes_->resources().Load<Template>("armed");
    // PlanOf gives null while no copy has been made. bindsAtOnce is true here because both "Gun"
    // and "." lie inside the template itself.
    const engine::TemplatePlan* plan = scenes_->resources().PlanOf(tmpl);
    ASSERT_NE(plan, nullptr) << "the first copy wrote its plan down";
    EXPECT_TRUE(plan->usable);
    EXPECT_TRUE(plan->bindsAtOnce);

    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      GameObject* copy = FindAny(world_, "Armed" + std::to_string(i));
      ASSERT_NE(copy, nullptr);
      GameObject* gun = copy->FindChild("Gun");
      ASSERT_NE(gun, nullptr);
      Probe* probe = copy->GetComponent<Probe>();
      ASSERT_NE(probe, nullptr);
      EXPECT_EQ(probe->target.Get(), gun);
      ASSERT_EQ(probe->targets.size(), 2u);
      EXPECT_EQ(probe->targets[0].Get(), gun);
      EXPECT_EQ(probe->targets[1].Get(), copy);
      EXPECT_EQ(probe->label, "armed");
      ASSERT_NE(probe->gun, nullptr);
      EXPECT_EQ(probe->gun->damage, 3);
      EXPECT_EQ(probe->gun.get(), ProbeAt(world_, "Armed0")->gun.get()) << "one cached resource for all";
      EXPECT_FALSE(gun->activeSelf());
      EXPECT_EQ(gun->layer(), 3);
      EXPECT_EQ(gun->transform().localScale(), (engine::Vec3{2, 2, 2}));
      EXPECT_EQ(copy->transform().position(), (engine::Vec3{static_cast<float>(i), 0, 0}));
      EXPECT_EQ(gun->GetComponent<scene_test::Marker>()->weight, 10 + i);
    }
    // Instantiated later, from the plan kept with the cache.
    GameObject& later = engine::Instantiate(*tmpl);
    // No placement is involved here, so Marker has the template's weight of 1: an override such as
    // 10 must not have found its way into the plan.
    EXPECT_EQ(later.GetComponent<Probe>()->target.Get(), later.FindChild("Gun"));
    EXPECT_EQ(later.FindChild("Gun")->GetComponent<scene_test::Marker>()->weight, 1);
  }
}

TEST_F(Templates, AnObjectTheScenePlacesUnderEachCopyIsFoundInEachCopy) {
  // The template has no Extra of its own; the reference can be met only by a child that the
  // placement adds.
  content_.Write("templates/holder.json",
                 R"({"name": "Holder", "components": [{"type": "Probe", "target": {"ref": "Extra"}}]})");
  json objects = json::array();
  for (int i = 0; i < 2; ++i) {
    objects.push_back({{"template", "holder"},
                       {"name", "Holder" + std::to_string(i)},
                       {"children", {{{"name", "Extra"}}}}});
  }
  // Loaded again, its copies follow the kept plan and still wait for the scene's objects below them.
  for (int load = 0; load < 2; ++load) {
    LoadObjects(objects);
    for (int i = 0; i < 2; ++i) {
      GameObject* holder = FindAny(world_, "Holder" + std::to_string(i));
      ASSERT_NE(holder, nullptr);
      // Both extras have the same name, so a lookup that stopped at the first one in the scene
      // would fail for the second holder.
      EXPECT_EQ(holder->GetComponent<Probe>()->target.Get(), holder->FindChild("Extra")) << load << " " << i;
    }
  }
  const engine::TemplatePlan* plan =
      scenes_->resources().PlanOf(scenes_->resources().Load<Template>("holder"));
  ASSERT_NE(plan, nullptr);
  // Extra is not there while the template's own objects are being made, so binding has to wait
  // until the scene has added it.
  EXPECT_FALSE(plan->bindsAtOnce);
}

TEST_F(Templates, BrokenTemplatesAndTemplatesReferringToTheSceneAreBuiltFromTheirJsonEachTime) {
  content_.Write("templates/broken.json", R"({"name": "Broken", "children": [
      {"name": "Bad", "components": [{"type": "Probe", "target": {"ref": "Nowhere"}}]}]})");
  // The leading slash makes the path start at the scene's top level instead of the template's
  // root.
  content_.Write("templates/watcher.json",
                 R"({"name": "Watcher", "components": [{"type": "Probe", "target": {"ref": "/Anchor"}}]})");
  LoadObjects(json::parse(R"([{"name": "Anchor"}])"));
  auto broken = scenes_->resources().Load<Template>("broken");
  // The second attempt has to fail just like the first: a plan left behind by a failed build could
  // otherwise hide the error.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      engine::Instantiate(*broken);
      ADD_FAILURE() << "a broken template was built";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "templates/broken.json");
      EXPECT_EQ(e.object(), "Broken/Bad");
      EXPECT_EQ(e.field(), "Probe.target");
    }
    EXPECT_EQ(scenes_->resources().PlanOf(broken), nullptr);
  }

  auto watcher = scenes_->resources().Load<Template>("watcher");
  GameObject* anchor = FindAny(world_, "Anchor");
  EXPECT_EQ(engine::Instantiate(*watcher).GetComponent<Probe>()->target.Get(), anchor);
  const engine::TemplatePlan* plan = scenes_->resources().PlanOf(watcher);
  ASSERT_NE(plan, nullptr);
  // This plan exists but is marked unusable, unlike the broken template, which has none. Its
  // reference depends on the scene of the moment, so it has to be looked up anew for each copy.
  EXPECT_FALSE(plan->usable);
  // The scene's Anchor changes: the next copy finds the new one.
  world_.DestroyImmediate(*anchor);
  GameObject& moved = world_.CreateObject("Anchor");
  EXPECT_EQ(engine::Instantiate(*watcher).GetComponent<Probe>()->target.Get(), &moved);
}

TEST_F(Templates, ClearingTheResourcesDropsThePlansThatHoldThem) {
  content_.Write("data/guns/pistol.json", R"({"type": "GunData", "damage": 3})");
  content_.Write(
      "templates/armed.json",
      R"({"name": "Armed", "components": [{"type": "Probe", "gun": {"asset": "data/guns/pistol"}}]})");
  LoadObjects(json::array());
  engine::ResourceCache& resources = scenes_->resources();
  GameObject& first = engine::Instantiate(*resources.Load<Template>("armed"));
  const GunData* before = first.GetComponent<Probe>()->gun.get();
  resources.Clear();
  // Written after Clear, so a damage of 5 proves that the gun was read again and not taken from
  // the cache or an old plan.
  content_.Write("data/guns/pistol.json", R"({"type": "GunData", "damage": 5})");
  auto tmpl = resources.Load<Template>("armed");
  EXPECT_EQ(resources.PlanOf(tmpl), nullptr);
  // The first copy writes the new plan and the second follows it, so both ways of building have to
  // give the new gun.
  for (int copy = 0; copy < 2; ++copy) {
    GameObject& again = engine::Instantiate(*tmpl);
    ASSERT_NE(again.GetComponent<Probe>()->gun, nullptr);
    EXPECT_NE(again.GetComponent<Probe>()->gun.get(), before) << copy;
    EXPECT_EQ(again.GetComponent<Probe>()->gun->damage, 5) << copy;
  }
  EXPECT_NE(resources.PlanOf(tmpl), nullptr);
}

}  // namespace
