// What the 3D view draws, gathered from the world: culling, looks, shadows, trails, particles, grade.
#include "app/desktop/scene_collector.h"

#include <gtest/gtest.h>

#include "app/desktop/look.h"
#include "engine/media/particle_system.h"
#include "engine/media/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/app/desktop/desktop_test_scene.h"

namespace app::desktop {
namespace {

using engine::MeshKind;
using engine::Vec3;
using testing::AddCamera;
using testing::AddMesh;

const std::vector<MeshInstance>& Opaque(const FrameScene& s, PrimitiveMesh kind) {
  return s.opaque[static_cast<std::size_t>(kind)];
}

TEST(SceneCollectorTest, DrawsWhatTheMainCameraSeesAndCullsTheRest) {
  engine::World world;
  AddCamera(world, {0, 1, -10});
  AddMesh(world, "InFront", MeshKind::Box, {0, 1, 0});
  AddMesh(world, "Behind", MeshKind::Box, {0, 1, -30});
  AddMesh(world, "FarLeft", MeshKind::Sphere, {-200, 1, 5});
  AddMesh(world, "Hidden", MeshKind::Box, {0, 1, 2}).gameObject().SetActive(false);
  AddMesh(world, "Off", MeshKind::Box, {0, 1, 3}).SetEnabled(false);
  world.Step(1.0 / 60);

  SceneCollector collector;
  FrameScene scene;
  collector.Collect(world, world.Roots(), scene);
  ASSERT_TRUE(scene.view.hasCamera);
  EXPECT_EQ(Opaque(scene, PrimitiveMesh::Box).size(), 1u);
  EXPECT_TRUE(Opaque(scene, PrimitiveMesh::Sphere).empty());
  EXPECT_EQ(scene.culled, 2u);
  // The instance sits where the object is.
  const engine::Mat4& model = Opaque(scene, PrimitiveMesh::Box)[0].model;
  EXPECT_FLOAT_EQ(model.at(1, 3), 1.0f);
  // The view-projection puts the box in front of the camera in the middle of the screen.
  const engine::Vec4 clip = scene.view.viewProjection * engine::Vec4{0, 1, 0, 1};
  EXPECT_NEAR(clip.x / clip.w, 0, 1e-5f);
  EXPECT_NEAR(clip.y / clip.w, 0, 1e-5f);
  EXPECT_GT(clip.z / clip.w, -1);
  EXPECT_LT(clip.z / clip.w, 1);
}

TEST(SceneCollectorTest, AMeshOnAScreenCanvasStandsBeforeTheCameraWhereItsElementIsAndOverTheUi) {
  engine::World world;
  AddCamera(world, {0, 1, -10});
  engine::GameObject& canvas = world.CreateObject("Armory");
  canvas.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceCamera;
  engine::GameObject& page = world.CreateObject("Page", &canvas);
  auto& rect = page.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.anchoredPosition = {270, 1440};  // a quarter across, three quarters up
  rect.sizeDelta = {200, 200};
  engine::GameObject& model = world.CreateObject("Model", &page);
  model.transform().SetLocalScale({108, 108, 108});  // a tenth of the screen's width
  model.AddComponent<engine::MeshRenderer>().mesh = MeshKind::Box;
  world.Step(1.0 / 60);

  SceneCollector collector;
  FrameScene scene;
  collector.Collect(world, world.Roots(), scene);
  EXPECT_TRUE(Opaque(scene, PrimitiveMesh::Box).empty()) << "not a mesh of the level";
  const auto& over = scene.overUi[static_cast<std::size_t>(PrimitiveMesh::Box)];
  ASSERT_EQ(over.size(), 1u);
  const engine::Mat4& m = over[0].model;
  const auto ndc = [&](engine::Vec4 p) {
    const engine::Vec4 clip = scene.view.viewProjection * p;
    return engine::Vec2{clip.x / clip.w, clip.y / clip.w};
  };
  const engine::Vec2 centre = ndc({m.at(0, 3), m.at(1, 3), m.at(2, 3), 1});
  EXPECT_NEAR(centre.x, -0.5f, 1e-3f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-3f);
  // Its right face lies a twentieth of the width to the right (0.1 in NDC at its depth).
  const engine::Vec2 side = ndc({m.at(0, 3) + m.at(0, 0) * 0.5f, m.at(1, 3), m.at(2, 3), 1});
  EXPECT_NEAR(side.x - centre.x, 0.1f, 2e-3f);
}

TEST(SceneCollectorTest, CullingKeepsWhatTouchesTheViewAndDropsWhatIsClearOfIt) {
  // At 10 units the view is 2·tan 30° · 10 = 11.55 high and 9/16 of that wide: edges at x = ±3.248.
  // A unit sphere (radius 0.5) reaches the left plane (tilted 18°) while its centre is within
  // 0.5 / cos 18° = 0.526 beyond the edge.
  struct Case {
    Vec3 at;
    bool drawn;
  };
  const Case cases[] = {
      {{-3.248f - 0.45f, 0, 10}, true},
      {{-3.248f - 0.6f, 0, 10}, false},
      {{3.248f + 0.45f, 0, 10}, true},
      {{0, 5.774f + 0.45f, 10}, true},
      {{0, -5.774f - 0.7f, 10}, false},
      {{0, 0, -0.1f}, true},
      {{0, 0, -0.9f}, false},
      {{0, 0, 999}, true},
      {{0, 0, 1001}, false},
  };
  for (const Case& c : cases) {
    engine::World world;
    AddCamera(world, {0, 0, 0});
    AddMesh(world, "Ball", MeshKind::Sphere, c.at);
    SceneCollector collector;
    FrameScene scene;
    collector.Collect(world, world.Roots(), scene);
    EXPECT_EQ(Opaque(scene, PrimitiveMesh::Sphere).size(), c.drawn ? 1u : 0u)
        << c.at.x << "," << c.at.y << "," << c.at.z;
  }
}

TEST(SceneCollectorTest, MaterialsWinAndRolesColourWhatHasNone) {
  engine::World world;
  AddCamera(world, {0, 1, -10});
  const engine::Color blue{0.1f, 0.3f, 0.9f, 1};
  const engine::Color glass{0.8f, 0.9f, 1, 0.4f};
  AddMesh(world, "Civilian", MeshKind::Capsule, {0, 1, 0}, &blue, "Enemy");
  AddMesh(world, "Enemy", MeshKind::Capsule, {2, 1, 0}, nullptr, "Enemy");
  AddMesh(world, "Bullet", MeshKind::Sphere, {0, 1, -5}, nullptr, "Bullet");
  AddMesh(world, "Window", MeshKind::Box, {0, 1, 4}, &glass);
  world.Step(1.0 / 60);

  SceneCollector collector;
  FrameScene scene;
  collector.Collect(world, world.Roots(), scene);
  const auto& capsules = Opaque(scene, PrimitiveMesh::Capsule);
  ASSERT_EQ(capsules.size(), 2u);
  EXPECT_EQ(capsules[0].color, blue);
  EXPECT_EQ(capsules[1].color, Palette::kEnemy);
  EXPECT_EQ(capsules[1].emission, 0);
  const auto& spheres = Opaque(scene, PrimitiveMesh::Sphere);
  ASSERT_EQ(spheres.size(), 1u);
  EXPECT_EQ(spheres[0].color, Palette::kBullet);
  EXPECT_EQ(spheres[0].emission, 1);
  EXPECT_EQ(scene.transparent[static_cast<std::size_t>(PrimitiveMesh::Box)].size(), 1u);
  // Each character (capsule) gets a soft shadow on the ground below it: two triangles.
  EXPECT_EQ(scene.effects.size(), 12u);
  for (const EffectVertex& v : scene.effects) EXPECT_NEAR(v.position.y, 0.015f, 1e-3f);
}

TEST(SceneCollectorTest, ParticlesBecomeBillboardsAndTrailsRibbons) {
  engine::World world;
  AddCamera(world, {0, 1, -10});
  engine::GameObject& sparks = world.CreateObject("Sparks");
  sparks.transform().SetPosition({0, 1, 0});
  auto& system = sparks.AddComponent<engine::ParticleSystem>();
  system.count = 5;
  system.lifetime = 10;
  system.Restart();  // it began playing with the defaults when added
  engine::GameObject& bullet = world.CreateObject("Bullet");
  auto& trail = bullet.AddComponent<engine::TrailRenderer>();
  trail.time = 10;
  for (int i = 0; i < 4; ++i) {
    bullet.transform().SetPosition({static_cast<float>(i), 1, 0});
    world.Step(1.0 / 60);
  }
  ASSERT_EQ(system.particleCount(), 5u);
  ASSERT_GE(trail.positionCount(), 3u);

  SceneCollector collector;
  FrameScene scene;
  collector.Collect(world, world.Roots(), scene);
  const std::size_t ribbon = (trail.positionCount() - 1) * 6;
  EXPECT_EQ(scene.effects.size(), ribbon + 5 * 6);
  // Ribbons face the camera: their width lies across the view, not along it.
  const Vec3 across = scene.effects[1].position - scene.effects[0].position;
  EXPECT_NEAR(engine::Dot(across.Normalized(), Vec3::Forward()), 0, 1e-3f);
}

TEST(SceneCollectorTest, SlowMotionGradesTheViewByTimeScale) {
  struct Case {
    float timeScale;
    float grade;
  };
  for (const Case c : {Case{1, 0}, Case{0.12f, 1}, Case{0.56f, 0.5f}, Case{0, 1}}) {
    engine::World world;
    world.SetTimeScale(c.timeScale);
    SceneCollector collector;
    FrameScene scene;
    collector.Collect(world, world.Roots(), scene);
    EXPECT_NEAR(scene.slowMotion, c.grade, 1e-5f) << c.timeScale;
    EXPECT_FALSE(scene.view.hasCamera);
  }
}

TEST(SceneCollectorTest, KeepsItsStorageBetweenFrames) {
  engine::World world;
  AddCamera(world, {0, 1, -10});
  for (int i = 0; i < 20; ++i) AddMesh(world, "Crate", MeshKind::Box, {static_cast<float>(i % 5), 1, 0});
  SceneCollector collector;
  FrameScene scene;
  collector.Collect(world, world.Roots(), scene);
  const MeshInstance* storage = Opaque(scene, PrimitiveMesh::Box).data();
  collector.Collect(world, world.Roots(), scene);
  EXPECT_EQ(Opaque(scene, PrimitiveMesh::Box).data(), storage);
  EXPECT_EQ(Opaque(scene, PrimitiveMesh::Box).size(), 20u);
}

}  // namespace
}  // namespace app::desktop

namespace app::desktop {
namespace {

// A loaded mesh: a long thin stick along x from the origin, its lowest point at the origin's height.
std::shared_ptr<const engine::MeshAsset> Stick() {
  auto asset = std::make_shared<engine::MeshAsset>();
  asset->name = "meshes/stick.glb";
  asset->vertices = {{{0, 0, 0}, {0, 1, 0}, {}}, {{6, 0, 0}, {0, 1, 0}, {}}, {{6, 0.2f, 0}, {0, 1, 0}, {}}};
  asset->indices = {0, 1, 2};
  asset->boundsMin = {0, 0, 0};
  asset->boundsMax = {6, 0.2f, 0};
  asset->radius = 6.01f;
  return asset;
}

TEST(SceneCollectorTest, LoadedMeshesShareASlotAreCulledByTheirOwnSizeAndShadowWhereTheyTouchTheGround) {
  engine::World world;
  AddCamera(world, {0, 1, -10});
  const auto stick = Stick();
  // Its origin is left of the view, but the stick reaches into it.
  for (const char* name : {"Reaching", "Beside"})
    AddMesh(world, name, MeshKind::Box, {-9, 0.05f, 0}).meshAsset = stick;
  AddMesh(world, "Raised", MeshKind::Box, {-2, 3, 0}).meshAsset = stick;
  AddMesh(world, "FarAway", MeshKind::Box, {-40, 1, 0}).meshAsset = stick;
  world.Step(1.0 / 60);

  SceneCollector collector;
  FrameScene scene;
  collector.Collect(world, world.Roots(), scene);
  ASSERT_EQ(scene.meshAssets.size(), 1u);
  EXPECT_EQ(scene.meshAssets[0], stick);
  ASSERT_EQ(scene.opaque.size(), static_cast<std::size_t>(kPrimitiveMeshCount) + 1);
  EXPECT_EQ(scene.opaque[kPrimitiveMeshCount].size(), 3u);
  EXPECT_TRUE(Opaque(scene, PrimitiveMesh::Box).empty());
  EXPECT_EQ(scene.culled, 1u);
  // Contact shadows under the two on the ground (a quad each), none under the raised one.
  EXPECT_EQ(scene.effects.size(), 2u * 6u);
  for (const EffectVertex& v : scene.effects) EXPECT_LT(v.position.y, 0.1f);

  // The next frame keeps the slot.
  collector.Collect(world, world.Roots(), scene);
  EXPECT_EQ(scene.meshAssets.size(), 1u);
  EXPECT_EQ(scene.opaque[kPrimitiveMeshCount].size(), 3u);
}

}  // namespace
}  // namespace app::desktop
