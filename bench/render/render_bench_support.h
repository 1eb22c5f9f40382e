#pragma once
// What the drawing benchmarks share: a hidden window with its GL context and renderer, and the
// measured loop with its counters — fps (whole frames, the GPU's work finished), cpu_ms (the CPU side
// of drawing: walking the world, culling, batching, UI layout), gl_ms (issuing GL calls), outside_gl
// (the CPU side's share of the frame), allocs (heap allocations per drawn frame), triangles (of meshes
// per frame, the sun's map included on the frames that redraw it).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/desktop/frame_renderer.h"
#include "app/desktop/gl_context.h"
#include "app/desktop/window.h"

namespace engine {
class World;
}

namespace bench {

struct BenchRenderer {
  std::unique_ptr<app::desktop::Window> window;
  std::unique_ptr<app::desktop::GlContext> context;
  std::unique_ptr<app::desktop::FrameRenderer> renderer;
};

// A 540×960 renderer in a hidden window; without a display or OpenGL 3.3 the benchmark is skipped
// with the reason, and nothing is returned.
std::optional<BenchRenderer> OpenBenchRenderer(benchmark::State& state);

// Each iteration runs `advance` untimed (the game's own frame), then draws and times one frame.
void MeasureFrames(benchmark::State& state, app::desktop::FrameRenderer& renderer, engine::World& world,
                   const std::function<void()>& advance);

}  // namespace bench
