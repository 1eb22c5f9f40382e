/*
 * Checks that JSON references turn into shared clips, materials, controllers and meshes, and that
 * bad ones fail with a message pointing at the mistake. A fixture writes good and broken content
 * files into a scratch folder, and a ResourceCache rooted there serves the loads. Some tests ask
 * the cache directly; others build whole scenes through ContentBuilder, so that the references
 * arrive through component fields and errors must also name the object and the field.
 */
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
#include "tests/engine/media/glb_test_file.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

using namespace media_test;

// Every test gets a new folder and a new cache, so a resource shared within one test cannot come
// from an earlier one.
class MediaResourcesTest : public ::testing::Test {
 protected:
  MediaResourcesTest() {
    // This runs again for each test in the same process, so both registrations have to bear being
    // repeated.
    RegisterMediaTypes();
    RegisterMediaResourceLoaders();
    dir.Write("audio/fire.wav", SilentWav(0.5f));
    dir.Write("audio/broken.wav", "not a sound");
    dir.Write("materials/enemy.json", R"({"name": "Enemy", "color": [1, 0, 0]})");
    // Valid JSON with a key that Material does not have, so parsing succeeds and binding the field
    // fails.
    dir.Write("materials/bad.json", R"({"colour": [1, 0, 0]})");
    // Files under data/ state their type and are referenced as an asset by path without the
    // extension; the others are referenced by their full file name.
    dir.Write("data/materials/dead.json", R"({"type": "Material", "color": [0.2, 0.2, 0.2, 1]})");
    dir.Write("animation/enemy.json", R"({"parameters": {"MoveSpeed": 0}, "states": ["Idle"]})");
    dir.Write("data/animation/gun.json", R"({"type": "AnimatorController", "parameters": {"Aim": true}})");
    media_test::GlbTriangles triangle;
    // Positions alone, so the file has no normals, colours or indices and the loader has to cope
    // without them.
    triangle.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    dir.Write("meshes/leaf.glb", media_test::MakeGlb(triangle));
    dir.Write("meshes/broken.glb", "glTF but not really");
  }

  template <typename T>
  std::shared_ptr<T> Load(const nlohmann::json& reference) {
    // The static cast checks nothing itself. It relies on typeid(T) being passed along, with which
    // the cache refuses a resource of another type, as the clip asked for as a Material shows
    // further down.
    return std::static_pointer_cast<T>(cache.Load(T::kResourceKind, reference, typeid(T)));
  }

  // Returns the error text, or "(loaded)" when nothing was thrown. That text contains none of the
  // expected fragments, so a load that wrongly succeeds fails the caller's search and shows up in
  // its output. Exceptions other than ContentError pass through and fail the test.
  std::string ErrorOf(std::string_view kind, const nlohmann::json& reference, const std::type_info& type) {
    try {
      cache.Load(kind, reference, type);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "(loaded)";
  }

  // Has to stay declared before the cache, which takes its path from it; members are built in the
  // order of declaration.
  ScratchDir dir;
  ResourceCache cache{dir.path()};
};

TEST_F(MediaResourcesTest, ClipsLoadOnceAndAreShared) {
  auto clip = Load<AudioClip>({{"clip", "audio/fire.wav"}});
  EXPECT_EQ(clip->name(), "audio/fire.wav");
  // SilentWav wrote 500 samples at 1000 Hz, which is half a second.
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // Compares the pointers, so an equal but separately loaded clip would fail.
  EXPECT_EQ(Load<AudioClip>({{"clip", "audio/fire.wav"}}), clip);
}

TEST_F(MediaResourcesTest, MaterialsComeInlineFromFilesOrFromAssets) {
  auto inline1 = Load<Material>({{"color", {0, 0, 1, 1}}});
  auto inline2 = Load<Material>({{"color", {0, 0, 1, 1}}});
  EXPECT_EQ(inline1->color, (Color{0, 0, 1, 1}));
  EXPECT_NE(inline1, inline2);  // each inline material is its own

  auto file = Load<Material>({{"material", "materials/enemy.json"}});
  EXPECT_EQ(file->name, "Enemy");
  // The file gives three numbers; the missing alpha becomes 1.
  EXPECT_EQ(file->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(Load<Material>({{"material", "materials/enemy.json"}}), file);

  auto asset = Load<Material>({{"asset", "data/materials/dead"}});
  EXPECT_EQ(asset->color, (Color{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(Load<Material>({{"asset", "data/materials/dead"}}), asset);
}

TEST_F(MediaResourcesTest, ControllersComeFromFilesOrAssets) {
  auto enemy = Load<AnimatorController>({{"controller", "animation/enemy.json"}});
  // The file has no name of its own, so its path serves as one, and its single state is the entry
  // state without being marked as such.
  EXPECT_EQ(enemy->name, "animation/enemy.json");
  EXPECT_EQ(enemy->entryState(), "Idle");
  auto gun = Load<AnimatorController>({{"asset", "data/animation/gun"}});
  // Stops the test here if the parameter is missing, as the next line dereferences it.
  ASSERT_NE(gun->parameters.Find("Aim"), nullptr);
  EXPECT_TRUE(gun->parameters.Find("Aim")->boolValue);
}

TEST_F(MediaResourcesTest, BadReferencesSayWhatIsWrong) {
  // Each row holds a reference and a fragment that the error must contain, not the whole message.
  // The type is kept by reference because type_info cannot be copied; the objects typeid refers to
  // live until the program ends.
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
  // The output on failure shows the reference and the full error, since the rows share one
  // expectation and would otherwise look alike.
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.kind, c.reference, c.type);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.reference.dump() << " → " << error;
  }
}

TEST_F(MediaResourcesTest, AScenePutsThemOnItsComponents) {
  // Declared before the world, so the sink is in place when the clip starts playing and is removed
  // only after the world is gone.
  TraceRecorder trace;
  World world;
  const nlohmann::json scene = nlohmann::json::parse(R"({"name": "Test", "objects": [
    {"name": "Enemy", "components": [
      {"type": "MeshRenderer", "mesh": "capsule", "material": {"material": "materials/enemy.json"}},
      {"type": "Animator", "controller": {"controller": "animation/enemy.json"}},
      {"type": "AudioSource", "clip": {"clip": "audio/fire.wav"}, "playOnAwake": true}]},
    {"name": "Crate", "components": [{"type": "MeshRenderer", "material": {"color": [0, 1, 0]}}]}]})");
  {
    // The inner scope closes the batch before the checks below look at the objects.
    World::Batch batch(world);
    ContentBuilder(world, cache).BuildScene(scene, "scenes/Test.json");
  }
  GameObject* enemy = world.FindObject("Enemy");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->GetComponent<MeshRenderer>()->mesh, MeshKind::Capsule);
  EXPECT_EQ(enemy->GetComponent<MeshRenderer>()->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(enemy->GetComponent<Animator>()->currentState(), "Idle");
  EXPECT_TRUE(enemy->GetComponent<AudioSource>()->isPlaying());
  // Comparing the whole list also proves that the clip was started exactly once and that nothing
  // else made a sound.
  EXPECT_EQ(trace.Of("sound"),
            (std::vector<nlohmann::json>{{{"clip", "audio/fire.wav"}, {"object", "Enemy"}}}));
  EXPECT_EQ(world.FindObject("Crate")->GetComponent<MeshRenderer>()->color(), (Color{0, 1, 0, 1}));

  // Every row is a component that must fail to load: a bad sound, a mesh that is missing, one
  // whose bytes are not glTF, and one with another extension. The message has to contain both the
  // file text and the field, written as component and field name.
  const struct {
    const char* component;
    const char* file;
    const char* field;
  } broken[] = {
      {R"({"type": "AudioSource", "clip": {"clip": "audio/broken.wav"}})", "audio/broken.wav",
       "AudioSource.clip"},
      {R"({"type": "MeshRenderer", "mesh": "meshes/missing.glb"})", "no mesh 'meshes/missing.glb'",
       "MeshRenderer.mesh"},
      {R"({"type": "MeshRenderer", "mesh": "meshes/broken.glb"})", "meshes/broken.glb", "MeshRenderer.mesh"},
      {R"({"type": "MeshRenderer", "mesh": "meshes/leaf.obj"})", "meshes/leaf.obj", "MeshRenderer.mesh"}};
  for (const auto& c : broken) {
    // Splices the component into an otherwise valid scene, so the only thing that can fail is the
    // row's own reference.
    const nlohmann::json scene = nlohmann::json::parse(std::string(R"({"name": "Broken", "objects": [
      {"name": "Gun", "components": [)") + c.component +
                                                       "]}]}");
    try {
      // Lives inside the try block, so unwinding has already closed the batch when the handler and
      // the check after it run.
      World::Batch batch(world);
      ContentBuilder(world, cache).BuildScene(scene, "scenes/Broken.json");
      ADD_FAILURE() << c.component << " loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Gun"), std::string::npos) << e.what();
    }
    // A failed build must leave no half-made object behind. The world is shared by all rows and by
    // the good scene above, so a leftover would also be found in later rows.
    EXPECT_EQ(world.FindObject("Gun"), nullptr);
  }
}

// Two objects name the same file, and both renderers must end up with the same mesh object, not
// with equal copies.
TEST_F(MediaResourcesTest, AMeshFileIsLoadedOnceAndSharedByItsRenderers) {
  World world;
  const nlohmann::json scene = nlohmann::json::parse(R"({"name": "Test", "objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "meshes/leaf.glb"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "meshes/leaf.glb"}]}]})");
  {
    World::Batch batch(world);
    ContentBuilder(world, cache).BuildScene(scene, "scenes/Test.json");
  }
  const auto* a = world.FindObject("A")->GetComponent<MeshRenderer>();
  const auto* b = world.FindObject("B")->GetComponent<MeshRenderer>();
  // Guards the reads through the pointer below; without it, two null meshes would also count as
  // equal.
  ASSERT_NE(a->meshAsset, nullptr);
  EXPECT_EQ(a->meshAsset, b->meshAsset);
  EXPECT_EQ(a->meshAsset->name, "meshes/leaf.glb");
  // Its bounds, without a GPU: the triangle mirrored into the game's axes.
  EXPECT_EQ(a->localBoundsMin(), (Vec3{-1, 0, 0}));
  // Negating x turns the corners (0,0,0), (1,0,0), (0,1,0) into (0,0,0), (-1,0,0), (0,1,0), so x
  // runs from -1 to 0 and y from 0 to 1.
  EXPECT_EQ(a->localBoundsMax(), (Vec3{0, 1, 0}));
}

}  // namespace
}  // namespace engine
