// Per-frame costs of the core: dispatching Update to many components, and resuming many waiting
// sequences. Allocations during the measured frames are counted and reported.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"

namespace {

// Running total of calls to the replaced operator new below; each benchmark reads it before its
// timed loop and again afterwards, and divides the growth by the iterations. Relaxed increments
// are enough because only the total matters, not its order against other memory.
std::atomic<long> g_allocations{0};

}  // namespace

// Replaces the global operator for the whole program, so engine allocations count too; direct
// malloc calls do not. Memory comes from malloc, so the deletes below must use free.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += time().deltaTime * 90.0f; }
};

class Waiter : public engine::Component {
 public:
  engine::Sequence Wait() {
    // Never finishes, so a sequence that resumes goes straight into another wait.
    for (;;) co_await engine::WaitSeconds{0.5f};
  }
};

void BM_UpdateDispatch(benchmark::State& state) {
  engine::World world;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateObject("Spinner").AddComponent<Spinner>();
  // One step before the count is read keeps first-frame work out of the figures.
  world.Step(1.0 / 60);
  const long before = g_allocations.load();
  for (auto _ : state) world.Step(1.0 / 60);
  // Inverted rate: elapsed seconds over iterations times n, so 10 frames of 1000 components in 50
  // us give 5e-9.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingSequences(benchmark::State& state) {
  engine::World world;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Waiter& w = world.CreateObject("Waiter").AddComponent<Waiter>();
    w.StartSequence(w.Wait());
  }
  // A 1/60 s step becomes 0.002 s of scaled time, so a 0.5 s wait counted in scaled time spans
  // about 250 frames.
  world.SetTimeScale(0.12f);
  world.Step(1.0 / 60);
  const long before = g_allocations.load();
  for (auto _ : state) world.Step(1.0 / 60);
  state.counters["ns_per_sequence"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WaitingSequences)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
