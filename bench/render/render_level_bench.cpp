// Cost of drawing a level as shipped, in flight: the game loaded as `torvex play` loads it, the shot
// fired by a tap, the bullet in slow motion with enemies ahead of it on screen. Level1 stands for the
// usual level; Level9, Level21 and Level30 are the hordes (24, 30 and 36 walking figures). Needs a display
// with OpenGL 3.3 (xvfb-run is fine). Counters: see render_bench_support.h, and enemies_on_screen (the mean
// over the measured frames of the enemies whose feet or head are in the main camera's view; never 0 in a
// measured frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "app/runtime/game_runtime.h"
#include "bench/render/render_bench_support.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/world/enemy_controller.h"

namespace {

bool InView(const engine::Camera& camera, engine::Vec3 point) {
  const engine::Vec3 v = camera.WorldToViewportPoint(point);
  return v.z > camera.nearClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

int EnemiesOnScreen(const engine::World& world) {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return 0;
  int seen = 0;
  for (const Torvex::EnemyController* enemy : world.FindAll<Torvex::EnemyController>()) {
    const engine::Vec3 feet = enemy->transform().position();
    if (InView(*camera, feet) || InView(*camera, feet + engine::Vec3{0, 1.7f, 0})) ++seen;
  }
  return seen;
}

void RenderLevelInFlight(benchmark::State& state, const std::string& level) {
  auto gl = bench::OpenBenchRenderer(state);
  if (!gl) return;
  app::desktop::FrameRenderer* renderer = gl->renderer.get();
  std::unique_ptr<engine::World> world = app::CreateGameWorld({});
  auto* scenes = world->GetModule<engine::SceneManager>();
  if (scenes == nullptr || !scenes->CanLoad(level)) {
    state.SkipWithError((level + " is not in the content's build list").c_str());
    return;
  }
  auto* input = world->GetModule<engine::Input>();
  // Load, settle, tap to fire, and let the bullet get going; true when it flies toward enemies in view.
  auto launch = [&] {
    scenes->LoadSceneNow(level);
    for (int frame = 0; frame < 40; ++frame) {
      if (frame == 10) input->FeedPointerDown({540, 900});
      if (frame == 11) input->FeedPointerUp({540, 900});
      world->Step(1.0 / 60);
      renderer->Render(*world);
    }
    glFinish();
    return world->timeScale() < 1 && EnemiesOnScreen(*world) > 0;
  };
  if (!launch()) {
    state.SkipWithError("the tap did not send the bullet toward enemies on screen");
    return;
  }

  // The game's own frame, untimed; only slow motion keeps the bullet in the air for long enough.
  // Once the bullet has passed every enemy, the shot is fired again: each measured frame shows some.
  double onScreen = 0;
  bool failed = false;
  bench::MeasureFrames(state, *renderer, *world, [&] {
    world->Step(1.0 / 240);
    if (EnemiesOnScreen(*world) == 0 && !launch()) failed = true;
    onScreen += EnemiesOnScreen(*world);
  });
  state.counters["enemies_on_screen"] =
      onScreen / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  if (failed) state.SkipWithError("a second shot did not show enemies");
}
void BM_RenderLevel1InFlight(benchmark::State& state) { RenderLevelInFlight(state, "Level1"); }
BENCHMARK(BM_RenderLevel1InFlight)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_RenderHordeInFlight(benchmark::State& state, const char* level) { RenderLevelInFlight(state, level); }
BENCHMARK_CAPTURE(BM_RenderHordeInFlight, Level9, "Level9")->Unit(benchmark::kMillisecond)->Iterations(150);
BENCHMARK_CAPTURE(BM_RenderHordeInFlight, Level21, "Level21")->Unit(benchmark::kMillisecond)->Iterations(150);
BENCHMARK_CAPTURE(BM_RenderHordeInFlight, Level30, "Level30")->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace
