/*
 * Sets up a hidden window with an OpenGL context and a renderer, then times frames drawn through
 * it. OpenBenchRenderer comes first: it returns the renderer, or marks the benchmark skipped and
 * returns nothing, so callers must test the result. MeasureFrames then runs the benchmark loop,
 * adding up times and allocations per frame and turning the sums into counters after the last one.
 */
#include "bench/render/render_bench_support.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/render/allocation_counter.h"
#include "engine/core/world.h"

namespace bench {
namespace {
double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

std::optional<BenchRenderer> OpenBenchRenderer(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    state.SkipWithError("no display: run under xvfb-run -s \"-screen 0 1280x1024x24\"");
    return std::nullopt;
  }
  std::string error;
  app::desktop::WindowSettings settings;
  settings.hidden = true;
  BenchRenderer out;
  out.window = app::desktop::Window::Open(settings, error);
  if (out.window) out.context = app::desktop::GlContext::Create(*out.window, error);
  // A failed window leaves the context null too, so this one test covers both steps and error
  // holds the message of whichever failed.
  if (!out.context) {
    state.SkipWithError(("no OpenGL 3.3: " + error).c_str());
    return std::nullopt;
  }
  out.renderer = app::desktop::FrameRenderer::Create(TORVEX_SOURCE_DIR "/content", error);
  if (!out.renderer) {
    state.SkipWithError(error.c_str());
    return std::nullopt;
  }
  out.renderer->SetOutputSize(540, 960);
  return out;
}

void MeasureFrames(benchmark::State& state, app::desktop::FrameRenderer& renderer, engine::World& world,
                   const std::function<void()>& advance) {
  double cpu = 0, glCalls = 0, frame = 0, triangles = 0;
  std::size_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    advance();
    state.ResumeTiming();
    const std::size_t before = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    renderer.Render(world);
    allocations += AllocationCount() - before;
    // With FXAA the edge smoothing is drawn on the way to the window: a frame is whole only then.
    // The driver allocates there, for the window: not counted, as the renderer's allocations are.
    renderer.PresentToWindow();
    // Waits until GL has finished the frame, so its drawing time falls inside this frame's clock
    // and does not leak into the next.
    glFinish();
    frame += Seconds(std::chrono::steady_clock::now() - start);
    cpu += renderer.stats().collectSeconds;
    glCalls += renderer.stats().drawSeconds;
    triangles += static_cast<double>(renderer.stats().triangles);
    ++frames;
  }
  // At least 1, so the per-frame averages never divide by zero. With 400 frames in 2 s and 0.1 s
  // of collecting, fps is 200, cpu_ms 0.25 and outside_gl 0.05.
  const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["fps"] = n / frame;
  state.counters["cpu_ms"] = cpu / n * 1e3;
  state.counters["gl_ms"] = glCalls / n * 1e3;
  state.counters["outside_gl"] = cpu / frame;
  state.counters["allocs"] = static_cast<double>(allocations) / n;
  // Meshes, culled and ui_batches describe the last frame only, while triangles is averaged over
  // the run.
  state.counters["meshes"] = static_cast<double>(renderer.stats().meshes);
  state.counters["culled"] = static_cast<double>(renderer.stats().culled);
  state.counters["ui_batches"] = static_cast<double>(renderer.stats().uiBatches);
  state.counters["triangles"] = triangles / n;
}

}  // namespace bench
