// Cost of drawing Level1 as shipped, in flight: the game loaded as `torvex play` loads it, the shot
// fired by a tap, the bullet in slow motion. Needs a display with OpenGL 3.3 (xvfb-run is fine).
// Counters: see render_bench_support.h.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "app/runtime/game_runtime.h"
#include "bench/render/render_bench_support.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace {

void BM_RenderLevel1InFlight(benchmark::State& state) {
  auto gl = bench::OpenBenchRenderer(state);
  if (!gl) return;
  app::desktop::FrameRenderer* renderer = gl->renderer.get();
  std::unique_ptr<engine::World> world = app::CreateGameWorld({});
  auto* scenes = world->GetModule<engine::SceneManager>();
  if (scenes == nullptr || !scenes->CanLoad("Level1")) {
    state.SkipWithError("Level1 is not in the content's build list");
    return;
  }
  scenes->LoadSceneNow("Level1");
  auto* input = world->GetModule<engine::Input>();
  // Settle, tap to fire, and let the bullet get going.
  for (int frame = 0; frame < 40; ++frame) {
    if (frame == 10) input->FeedPointerDown({540, 900});
    if (frame == 11) input->FeedPointerUp({540, 900});
    world->Step(1.0 / 60);
    renderer->Render(*world);
  }
  glFinish();
  if (world->timeScale() >= 1) {
    state.SkipWithError("the tap did not fire the bullet in this build of the game");
    return;
  }

  // The game's own frame, untimed; only slow motion keeps the bullet in the air for long enough.
  bench::MeasureFrames(state, *renderer, *world, [&] { world->Step(1.0 / 240); });
}
BENCHMARK(BM_RenderLevel1InFlight)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
