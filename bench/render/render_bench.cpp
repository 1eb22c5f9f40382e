// Cost of drawing one frame of a level in flight: the bullet in slow motion with its trail, a dozen
// enemies with contact shadows, props, blood, the HUD and kill popups. Needs a display with OpenGL
// 3.3 (software GL under Xvfb is fine: `xvfb-run -s "-screen 0 1280x1024x24" torvex_render_bench`).
//
// Each iteration draws one frame of the world (the game's own step runs untimed between them).
// Counters: see render_bench_support.h (target: cpu_ms at most 0.5 ms, allocs 0 in steady state).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "bench/render/render_bench_support.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using engine::Vec3;

engine::MeshRenderer& Mesh(engine::World& world, const char* name, engine::MeshKind kind, Vec3 at, Vec3 scale,
                           const char* tag = nullptr, engine::GameObject* parent = nullptr) {
  engine::GameObject& o = world.CreateObject(name, parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalScale(scale);
  if (tag != nullptr) o.SetTag(tag);
  auto& mesh = o.AddComponent<engine::MeshRenderer>();
  mesh.mesh = kind;
  return mesh;
}

engine::GameObject& UiElement(engine::World& world, engine::GameObject& parent, const char* name,
                              engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& o = world.CreateObject(name, &parent);
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return o;
}

// A level a few seconds after the shot: what Level1 and its neighbours hold, and then some.
engine::GameObject& BuildLevelInFlight(engine::World& world) {
  world.SetTimeScale(0.12f);
  engine::GameObject& sun = world.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<engine::Light>().lightType = engine::LightType::Directional;

  Mesh(world, "Ground", engine::MeshKind::Plane, {0, 0, 10}, {3, 1, 4});
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>(i % 4) * 2.5f - 4, z = 4 + static_cast<float>(i / 4) * 5;
    engine::MeshRenderer& body =
        Mesh(world, "Enemy", engine::MeshKind::Capsule, {x, 1, z}, {1, 1, 1}, "Enemy");
    Mesh(world, "Head", engine::MeshKind::Sphere, {0, 1.3f, 0}, {0.7f, 0.7f, 0.7f}, "EnemyHead",
         &body.gameObject());
    Mesh(world, "Gun", engine::MeshKind::Box, {0.4f, 0.2f, 0.4f}, {0.1f, 0.15f, 0.6f}, nullptr,
         &body.gameObject());
  }
  for (int i = 0; i < 10; ++i) {
    Mesh(world, "Crate", engine::MeshKind::Box, {static_cast<float>(i) - 5, 0.5f, 12}, {1, 1, 1},
         "DestroyBullet");
    Mesh(world, "Barrel", engine::MeshKind::Cylinder, {static_cast<float>(i) * 1.5f - 7, 0.6f, 18},
         {0.6f, 0.6f, 0.6f});
  }
  // Things behind the camera: culled.
  for (int i = 0; i < 20; ++i)
    Mesh(world, "Behind", engine::MeshKind::Box, {static_cast<float>(i), 1, -30}, {1, 1, 1});

  engine::MeshRenderer& bullet =
      Mesh(world, "Bullet", engine::MeshKind::Sphere, {0, 1.2f, 0}, {0.2f, 0.2f, 0.2f}, "Bullet");
  auto& trail = bullet.gameObject().AddComponent<engine::TrailRenderer>();
  trail.time = 2;
  trail.width = 0.12f;
  engine::GameObject& camera = world.CreateObject("Main Camera");
  camera.transform().SetPosition({0, 6, -12});
  camera.transform().SetEulerAngles({15, 0, 0});
  camera.AddComponent<engine::Camera>().isMain = true;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& blood = world.CreateObject("Blood");
    blood.transform().SetPosition({static_cast<float>(i) * 2.5f - 4, 1.3f, 4});
    auto& effect = blood.AddComponent<engine::ParticleSystem>();
    effect.count = 40;
    effect.lifetime = 5;
    effect.loop = true;
    effect.duration = 1;
    effect.color = {0.7f, 0, 0, 1};
    effect.Restart();
    // The kill popup.
    engine::GameObject& popup = world.CreateObject("Popup", &blood);
    popup.transform().SetLocalPosition({0, 1, 0});
    popup.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    popup.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
    popup.AddComponent<engine::RectTransform>().sizeDelta = {300, 100};
    popup.AddComponent<engine::Text>().text = "HEADSHOT +20";
  }

  engine::GameObject& hud = world.CreateObject("HUD");
  hud.AddComponent<engine::Canvas>();
  auto& level = UiElement(world, hud, "Level", {0.5f, 1}, {0, -120}, {800, 100}).AddComponent<engine::Text>();
  level.text = "LEVEL 12";
  level.fontSize = 80;
  UiElement(world, hud, "Coins", {1, 1}, {-200, -120}, {300, 80}).AddComponent<engine::Text>().text = "1.2K";
  UiElement(world, hud, "CoinIcon", {1, 1}, {-380, -120}, {70, 70}).AddComponent<engine::Image>();
  for (int i = 0; i < 12; ++i) {
    UiElement(world, hud, "EnemyIcon", {0, 1}, {60.0f + 60 * static_cast<float>(i), -220}, {50, 50})
        .AddComponent<engine::Image>()
        .color = {0.9f, 0.2f, 0.2f, 1};
  }
  auto& bar =
      UiElement(world, hud, "Progress", {0.5f, 1}, {0, -300}, {700, 30}).AddComponent<engine::Image>();
  bar.filled = true;
  bar.SetFillAmount(0.4f);
  auto& hint = UiElement(world, hud, "Hint", {0.5f, 0}, {0, 300}, {900, 200}).AddComponent<engine::Text>();
  hint.text = "Drag to steer the bullet through every enemy";
  hint.fontSize = 50;
  return bullet.gameObject();
}

void BM_RenderFrame(benchmark::State& state) {
  auto gl = bench::OpenBenchRenderer(state);
  if (!gl) return;
  engine::World world;
  engine::GameObject& bullet = BuildLevelInFlight(world);
  engine::Transform& camera = engine::Camera::main()->transform();
  // The bullet weaves forward in slow motion and the camera rides behind it, as in a shot.
  int frameIndex = 0;
  const auto advance = [&] {
    const float t = static_cast<float>(frameIndex++ % 600) * 0.03f;
    const Vec3 at{2 * std::sin(t * 0.7f), 1.2f, t};
    bullet.transform().SetPosition(at);
    camera.SetPosition(at + Vec3{0, 4, -9});
    world.Step(1.0 / 60);
  };
  // Warm up: the lists grow to their size, the trail fills, the driver settles its state.
  for (int i = 0; i < 120; ++i) {
    advance();
    gl->renderer->Render(world);
  }
  glFinish();
  bench::MeasureFrames(state, *gl->renderer, world, advance);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
