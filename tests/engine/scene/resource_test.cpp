// Data assets and other resources: loaded once per content folder and shared, loaders by kind.
#include <gtest/gtest.h>

#include "engine/scene/data_asset.h"
#include "engine/scene/resource_registry.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using engine::ContentError;
using nlohmann::json;
using scene_test::Clip;
using scene_test::GunData;
using scene_test::Probe;
using scene_test::ProbeAt;

// Checks how references in JSON turn into shared objects, both for data assets and for a clip kind
// whose loader the tests register themselves. The pistol file names the magnum as its upgrade, so
// loading one brings in the other. Tests load through scene fields and through direct calls, then
// compare raw pointers to show that both ways reach the same object.
class Resources : public scene_test::SceneFixture {
 protected:
  Resources() {
    content_.Write("data/guns/pistol.json", R"({"type": "GunData", "damage": 3, "title": "Pistol",
                                              "upgrade": {"asset": "data/guns/magnum"}})");
    content_.Write("data/guns/magnum.json", R"({"type": "GunData", "damage": 9, "title": "Magnum"})");
  }
};

TEST_F(Resources, EveryReferenceToADataAssetSharesOneLoadedRecord) {
  LoadObjects(json::parse(R"([
    {"name": "A", "components": [{"type": "Probe", "gun": {"asset": "data/guns/pistol"}}]},
    {"name": "B", "components": [{"type": "Probe", "gun": {"asset": "data/guns/pistol"}}]}
  ])"));
  // Holding this pointer keeps the record alive through the reload below, so an equal address
  // there means the same record and not a new one in reused memory.
  const std::shared_ptr<const GunData> gun = ProbeAt(world_, "A")->gun;
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->damage, 3);
  EXPECT_EQ(gun->title, "Pistol");
  ASSERT_NE(gun->upgrade, nullptr);
  EXPECT_EQ(gun->upgrade->damage, 9);
  EXPECT_EQ(ProbeAt(world_, "B")->gun.get(), gun.get());
  EXPECT_EQ(engine::LoadAsset<GunData>("data/guns/pistol").get(), gun.get());
  EXPECT_EQ(engine::LoadAsset<GunData>("data/guns/magnum").get(), gun->upgrade.get());

  // A new load of the scene still shares it; another content folder has its own.
  scenes_->LoadSceneNow("Test");
  EXPECT_EQ(ProbeAt(world_, "A")->gun.get(), gun.get());
  // This cache is built on the same directory and still loads its own copy: sharing goes by cache,
  // not by path alone.
  engine::ResourceCache elsewhere(content_.Dir());
  EXPECT_NE(
      elsewhere.Load(engine::kDataAssetKind, json{{"asset", "data/guns/pistol"}}, typeid(GunData)).get(),
      static_cast<const void*>(gun.get()));
}

TEST_F(Resources, AssetsThatReferToThemselvesAreRefused) {
  // Each file needs the other as its upgrade, so neither could ever finish first.
  content_.Write("data/loop/a.json", R"({"type": "GunData", "upgrade": {"asset": "data/loop/b"}})");
  content_.Write("data/loop/b.json", R"({"type": "GunData", "upgrade": {"asset": "data/loop/a"}})");
  try {
    engine::LoadAsset<GunData>("data/loop/a");
    ADD_FAILURE() << "a loop of assets loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("refers back to itself"), std::string::npos) << e.what();
  }
  // Nothing half-loaded stays cached: a fixed file loads.
  content_.Write("data/loop/b.json", R"({"type": "GunData", "damage": 1})");
  // Only b was rewritten. Both must be read again for a to end up with an upgrade whose damage is
  // 1.
  EXPECT_EQ(engine::LoadAsset<GunData>("data/loop/a")->upgrade->damage, 1);
}

TEST_F(Resources, ModulesAddLoadersForTheirKindsAndResultsAreCachedByPath) {
  int loads = 0;
  engine::ResourceRegistry::Register(
      "clip", [&loads](const json& reference, const std::type_info& type, engine::ResourceContext& context) {
        EXPECT_EQ(type, typeid(Clip));
        ++loads;
        auto clip = std::make_shared<Clip>();
        // A reference without a path, such as {"inline": "beep"}, takes its name from the JSON
        // itself.
        clip->path = context.hasPath() ? context.path() : reference.value("inline", std::string("?"));
        // Called for its check, not its result: it throws for a path like ../shot.wav. A missing
        // file passes, since audio/shot.wav is never written.
        if (context.hasPath()) context.content().Resolve(context.path());
        return std::static_pointer_cast<void>(clip);
      });
  LoadObjects(json::parse(R"([
    {"name": "A", "components": [{"type": "Probe", "clip": {"clip": "audio/shot.wav"}}]},
    {"name": "B", "components": [{"type": "Probe", "clip": {"clip": "audio/shot.wav"}}]},
    {"name": "C", "components": [{"type": "Probe", "clip": {"inline": "beep"}}]}
  ])"));
  EXPECT_EQ(loads, 2);  // the path once, the inline one by itself
  EXPECT_EQ(ProbeAt(world_, "A")->clip.get(), ProbeAt(world_, "B")->clip.get());
  EXPECT_EQ(ProbeAt(world_, "C")->clip->path, "beep");
  EXPECT_EQ(engine::InspectComponent(*ProbeAt(world_, "A"), "clip"), "audio/shot.wav");
  EXPECT_EQ(engine::LoadResource<Clip>("audio/shot.wav").get(), ProbeAt(world_, "A")->clip.get());
  EXPECT_THROW(engine::LoadResource<Clip>("../shot.wav"), ContentError);
}

TEST_F(Resources, ALoaderThatFailsInItsOwnWayGivesAContentErrorAtTheField) {
  engine::ResourceRegistry::Register(
      "clip", [](const json&, const std::type_info&, engine::ResourceContext&) -> std::shared_ptr<void> {
        // A plain exception that knows nothing of the scene. The expectations below show the
        // object, the field and the path being added around its text.
        throw std::runtime_error("bad header");
      });
  try {
    LoadObjects(json::parse(
        R"([{"name": "A", "components": [{"type": "Probe", "clip": {"clip": "audio/x.wav"}}]}])"));
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.object(), "A");
    EXPECT_EQ(e.field(), "Probe.clip");
    EXPECT_EQ(e.message(), "'audio/x.wav' could not be loaded: bad header");
  }
  // The failed load leaves nothing behind, not even the object A that held the bad field.
  EXPECT_EQ(world_.ObjectCount(), 0u);
}

TEST_F(Resources, LoadAssetWorksWithoutASceneManagerOnTheContentFolder) {
  engine::SetContentDir(content_.Dir());
  {
    // This world has no scene manager, so the folder has to come from SetContentDir.
    engine::World bare;
    EXPECT_EQ(engine::LoadAsset<GunData>("data/guns/magnum")->damage, 9);
    // The file says its type is GunData, so asking for it as CoinData is an error and not a
    // conversion.
    EXPECT_THROW(engine::LoadAsset<scene_test::CoinData>("data/guns/magnum"), ContentError);
  }
  engine::SetContentDir({});
}

}  // namespace
