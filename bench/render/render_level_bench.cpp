// Cost of drawing Level1 as shipped, in flight: the game loaded as `torvex play` loads it, the shot
// fired by a tap, the bullet in slow motion. Needs a display with OpenGL 3.3 (xvfb-run is fine).
// Counters as in render_bench.cpp: fps, cpu_ms (target at most 0.5 ms), gl_ms, outside_gl, allocs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "app/desktop/frame_renderer.h"
#include "app/desktop/gl_context.h"
#include "app/desktop/window.h"
#include "app/runtime/game_runtime.h"
#include "bench/render/allocation_counter.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace {

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_RenderLevel1InFlight(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  std::string error;
  app::desktop::WindowSettings settings;
  settings.hidden = true;
  auto window = app::desktop::Window::Open(settings, error);
  auto context = window ? app::desktop::GlContext::Create(*window, error) : nullptr;
  if (!context) {
    state.SkipWithError(("no OpenGL 3.3: " + error).c_str());
    return;
  }
  auto renderer = app::desktop::FrameRenderer::Create(TORVEX_SOURCE_DIR "/content", error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer->SetOutputSize(540, 960);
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

  double cpu = 0, glCalls = 0, frame = 0;
  std::size_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    // The game's own frame, untimed; only slow motion keeps the bullet in the air for long enough.
    state.PauseTiming();
    world->Step(1.0 / 240);
    state.ResumeTiming();
    const std::size_t before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    renderer->Render(*world);
    glFinish();
    frame += Seconds(std::chrono::steady_clock::now() - start);
    allocations += bench::AllocationCount() - before;
    cpu += renderer->stats().collectSeconds;
    glCalls += renderer->stats().drawSeconds;
    ++frames;
  }
  const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["fps"] = n / frame;
  state.counters["cpu_ms"] = cpu / n * 1e3;
  state.counters["gl_ms"] = glCalls / n * 1e3;
  state.counters["outside_gl"] = cpu / frame;
  state.counters["allocs"] = static_cast<double>(allocations) / n;
  state.counters["meshes"] = static_cast<double>(renderer->stats().meshes);
  state.counters["ui_batches"] = static_cast<double>(renderer->stats().uiBatches);
}
BENCHMARK(BM_RenderLevel1InFlight)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
