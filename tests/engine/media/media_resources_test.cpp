#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/material.h"
#include "engine/media/media_resources.h"
#include "engine/media/media_types.h"
#include "engine/media/mesh_renderer.h"
#include "engine/scene/content_builder.h"
#include "engine/scene/resource_cache.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

using namespace media_test;

class MediaResourcesTest : public ::testing::Test {
 protected:
  MediaResourcesTest() {
    RegisterMediaTypes();
    RegisterMediaResourceLoaders();
    dir.Write("audio/fire.wav", SilentWav(0.5f));
    dir.Write("audio/broken.wav", "not a sound");
    dir.Write("materials/enemy.json", R"({"name": "Enemy", "color": [1, 0, 0]})");
    dir.Write("materials/bad.json", R"({"colour": [1, 0, 0]})");
    dir.Write("data/materials/dead.json", R"({"type": "Material", "color": [0.2, 0.2, 0.2, 1]})");
    dir.Write("animation/enemy.json", R"({"parameters": {"MoveSpeed": 0}, "states": ["Idle"]})");
    dir.Write("data/animation/gun.json", R"({"type": "AnimatorController", "parameters": {"Aim": true}})");
  }

  template <typename T>
  std::shared_ptr<T> Load(const nlohmann::json& reference) {
    return std::static_pointer_cast<T>(cache.Load(T::kResourceKind, reference, typeid(T)));
  }

  std::string ErrorOf(std::string_view kind, const nlohmann::json& reference, const std::type_info& type) {
    try {
      cache.Load(kind, reference, type);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "(loaded)";
  }

  ScratchDir dir;
  ResourceCache cache{dir.path()};
};

TEST_F(MediaResourcesTest, ClipsLoadOnceAndAreShared) {
  auto clip = Load<AudioClip>({{"clip", "audio/fire.wav"}});
  EXPECT_EQ(clip->name(), "audio/fire.wav");
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(Load<AudioClip>({{"clip", "audio/fire.wav"}}), clip);
}

TEST_F(MediaResourcesTest, MaterialsComeInlineFromFilesOrFromAssets) {
  auto inline1 = Load<Material>({{"color", {0, 0, 1, 1}}});
  auto inline2 = Load<Material>({{"color", {0, 0, 1, 1}}});
  EXPECT_EQ(inline1->color, (Color{0, 0, 1, 1}));
  EXPECT_NE(inline1, inline2);  // each inline material is its own

  auto file = Load<Material>({{"material", "materials/enemy.json"}});
  EXPECT_EQ(file->name, "Enemy");
  EXPECT_EQ(file->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(Load<Material>({{"material", "materials/enemy.json"}}), file);

  auto asset = Load<Material>({{"asset", "data/materials/dead"}});
  EXPECT_EQ(asset->color, (Color{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(Load<Material>({{"asset", "data/materials/dead"}}), asset);
}

TEST_F(MediaResourcesTest, ControllersComeFromFilesOrAssets) {
  auto enemy = Load<AnimatorController>({{"controller", "animation/enemy.json"}});
  EXPECT_EQ(enemy->name, "animation/enemy.json");
  EXPECT_EQ(enemy->entryState(), "Idle");
  auto gun = Load<AnimatorController>({{"asset", "data/animation/gun"}});
  ASSERT_NE(gun->parameters.Find("Aim"), nullptr);
  EXPECT_TRUE(gun->parameters.Find("Aim")->boolValue);
}

TEST_F(MediaResourcesTest, BadReferencesSayWhatIsWrong) {
  const struct {
    std::string_view kind;
    nlohmann::json reference;
    const std::type_info& type;
    const char* says;
  } cases[] = {
      {"clip", {{"clip", "audio/missing.wav"}}, typeid(AudioClip), "no audio clip 'audio/missing.wav'"},
      {"clip", {{"clip", "audio/broken.wav"}}, typeid(AudioClip), "audio/broken.wav: not a WAV file"},
      {"clip", {{"clip", "../secret.wav"}}, typeid(AudioClip), ".."},
      {"clip", {{"clip", "audio/fire.wav"}, {"volume", 1}}, typeid(AudioClip), "unknown key 'volume'"},
      {"clip", {{"clip", "audio/fire.wav"}}, typeid(Material), "cannot fill this field"},
      {"material",
       {{"material", "materials/bad.json"}},
       typeid(Material),
       "materials/bad.json: field 'colour'"},
      {"material", {{"colour", {1, 0, 0}}}, typeid(Material), "field 'colour'"},
      {"material", {{"material", 3}}, typeid(Material), "text path"},
      {"material",
       {{"material", "materials/none.json"}},
       typeid(Material),
       "no material 'materials/none.json'"},
      {"controller",
       {{"controller", "animation/none.json"}},
       typeid(AnimatorController),
       "no animation controller"},
      {"controller", {{"state", "Idle"}}, typeid(AnimatorController), "expected {\"controller\": PATH}"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.kind, c.reference, c.type);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.reference.dump() << " → " << error;
  }
}

TEST_F(MediaResourcesTest, AScenePutsThemOnItsComponents) {
  TraceRecorder trace;
  World world;
  const nlohmann::json scene = nlohmann::json::parse(R"({"name": "Test", "objects": [
    {"name": "Enemy", "components": [
      {"type": "MeshRenderer", "mesh": "capsule", "material": {"material": "materials/enemy.json"}},
      {"type": "Animator", "controller": {"controller": "animation/enemy.json"}},
      {"type": "AudioSource", "clip": {"clip": "audio/fire.wav"}, "playOnAwake": true}]},
    {"name": "Crate", "components": [{"type": "MeshRenderer", "material": {"color": [0, 1, 0]}}]}]})");
  {
    World::Batch batch(world);
    ContentBuilder(world, cache).BuildScene(scene, "scenes/Test.json");
  }
  GameObject* enemy = world.FindObject("Enemy");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->GetComponent<MeshRenderer>()->mesh, MeshKind::Capsule);
  EXPECT_EQ(enemy->GetComponent<MeshRenderer>()->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(enemy->GetComponent<Animator>()->currentState(), "Idle");
  EXPECT_TRUE(enemy->GetComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(trace.Of("sound"),
            (std::vector<nlohmann::json>{{{"clip", "audio/fire.wav"}, {"object", "Enemy"}}}));
  EXPECT_EQ(world.FindObject("Crate")->GetComponent<MeshRenderer>()->color(), (Color{0, 1, 0, 1}));

  const nlohmann::json broken = nlohmann::json::parse(R"({"name": "Broken", "objects": [
    {"name": "Gun", "components": [{"type": "AudioSource", "clip": {"clip": "audio/broken.wav"}}]}]})");
  try {
    World::Batch batch(world);
    ContentBuilder(world, cache).BuildScene(broken, "scenes/Broken.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("audio/broken.wav"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("AudioSource.clip"), std::string::npos) << e.what();
  }
  EXPECT_EQ(world.FindObject("Gun"), nullptr);
}

}  // namespace
}  // namespace engine
