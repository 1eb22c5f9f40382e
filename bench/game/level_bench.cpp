// A level as the player meets it, headless: every game component, physics and the kill-cam recorder.
//
//   BM_LevelFrame   one frame of the busiest shipped level with the bullet in flight and the finger
//                   steering it; counts heap allocations per frame (a steady frame should make none)
//   BM_LevelLoad    that level's scene from its JSON to the end of its first frame, with the resource
//                   cache cleared first (cold) or kept (warm)
//
// The busiest level is the one of the build list with the most enemies to kill (LevelManager's
// totalEnemies after its first frame); ties go to the one with more objects.
//
// Allocations are counted twice: every global operator new (the C++ heap) and every call of
// malloc/calloc/realloc (which also sees the C libraries, the physics library among them). To find
// what allocates, run the frame benchmark under a debugger with a breakpoint on
// AllocationInMeasuredFrame: it is reached from every allocation made while a frame is measured.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "app/runtime/game_runtime.h"
#include "engine/core/event.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/level_manager.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/player_controller.h"

// --- allocation counting ---------------------------------------------------------------------

namespace {

std::atomic<std::size_t> g_news{0};
std::atomic<std::size_t> g_mallocs{0};
std::atomic<bool> g_measuring{false};
std::size_t g_measuredFrame = 0;
bool g_steeringFrame = false;  // the frame comes before the flight's first kill

}  // namespace

// A place for a debugger's breakpoint: every allocation (new or malloc) while a frame is being
// measured comes here, with the number of that frame and whether it is a frame of steering only
// (before the flight's first kill).
extern "C" __attribute__((noinline)) void AllocationInMeasuredFrame(std::size_t frame, bool steering) {
  asm volatile("" : : "r"(frame), "r"(steering));
}

namespace {

inline void NoteMalloc() {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  if (g_measuring.load(std::memory_order_relaxed))
    AllocationInMeasuredFrame(g_measuredFrame, g_steeringFrame);
}

}  // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
  NoteMalloc();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  NoteMalloc();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  NoteMalloc();
  return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
}

void* operator new(std::size_t size) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_news.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<engine::World> FreshWorld() {
  auto world = app::CreateGameWorld({});
  engine::random::Seed(1);
  return world;
}

engine::SceneManager& Scenes(engine::World& world) { return *world.GetModule<engine::SceneManager>(); }

// --- the busiest level -----------------------------------------------------------------------

std::string BusiestLevel() {
  static const std::string chosen = [] {
    std::string best;
    int bestEnemies = -1;
    std::size_t bestObjects = 0;
    const int scenes = Scenes(*FreshWorld()).sceneCountInBuildSettings();
    for (int i = 0; i < scenes; ++i) {
      auto world = FreshWorld();
      const std::string name = Scenes(*world).SceneNameAt(i);
      Scenes(*world).LoadSceneNow(name);
      if (world->Find<Torvex::LevelManager>() == nullptr) continue;
      world->Step(kFrame);  // enemies register as they start
      const auto* level = world->Find<Torvex::LevelManager>();
      if (level == nullptr || Scenes(*world).activeSceneName() != name) continue;
      if (level->totalEnemies > bestEnemies ||
          (level->totalEnemies == bestEnemies && world->ObjectCount() > bestObjects)) {
        best = name;
        bestEnemies = level->totalEnemies;
        bestObjects = world->ObjectCount();
      }
    }
    if (best.empty()) throw std::runtime_error("no scene of the build list holds a LevelManager");
    return best;
  }();
  return chosen;
}

// --- a level with the bullet in flight ---------------------------------------------------------

// One world in which `level` is played again and again, as a player retrying it would: each flight
// loads the level, fires the bullet through the shooter's own operation, waits for slow motion and
// presses the finger; each Frame() then moves the finger a little and runs one frame.
class LevelInFlight {
 public:
  // A flight is measured for this many frames (under a second of real time: the bullet has crossed
  // most of the level by then), or until the level is decided.
  static constexpr int kFramesPerFlight = 45;

  explicit LevelInFlight(std::string level) : level_(std::move(level)), world_(FreshWorld()) {}

  void TakeOff() {
    Scenes(*world_).LoadSceneNow(level_);
    for (int i = 0; i < 3; ++i) world_->Step(kFrame);
    manager_ = world_->Find<Torvex::LevelManager>();
    auto* player = world_->Find<Torvex::PlayerController>();
    if (manager_ == nullptr || player == nullptr)
      throw std::runtime_error(level_ + " has no LevelManager or player");
    bool slowMo = false;
    engine::Connection onSlowMo = manager_->onSlowMo.Attach([&] { slowMo = true; });
    player->StartGameShootBullet();
    for (int i = 0; i < 120 && !slowMo; ++i) world_->Step(kFrame);
    if (!slowMo) throw std::runtime_error(level_ + ": the bullet never took off");
    finger_ = {540, 700};
    input().FeedPointerDown(finger_);
    world_->Step(kFrame);
    framesFlown_ = 0;
    enemiesAtTakeOff_ = manager_->currentEnemies;
  }

  bool InFlight() const {
    return manager_ != nullptr && framesFlown_ < kFramesPerFlight && !manager_->won && !manager_->lost &&
           world_->Find<Torvex::BulletController>() != nullptr;
  }

  // Small steering moves left and right, as a finger resting on the screen makes.
  void Frame() {
    finger_.x += (framesFlown_ % 2 == 0) ? 6.0f : -6.0f;
    input().FeedPointerMove(finger_);
    world_->Step(kFrame);
    ++framesFlown_;
  }

  // Whether the bullet has killed anything in this flight yet (the frames after a kill pay for the
  // ragdoll, the effects and the new contacts).
  bool KilledYet() const { return Kills() > 0; }
  int Kills() const { return enemiesAtTakeOff_ - manager_->currentEnemies; }
  std::size_t ObjectCount() const { return world_->ObjectCount(); }

 private:
  engine::Input& input() { return *world_->GetModule<engine::Input>(); }

  std::string level_;
  std::unique_ptr<engine::World> world_;
  Torvex::LevelManager* manager_ = nullptr;
  engine::Vec2 finger_{540, 700};
  int framesFlown_ = 0;
  int enemiesAtTakeOff_ = 0;
};

struct AllocationTally {
  std::size_t frames = 0, news = 0, mallocs = 0;
  void Add(std::size_t frameNews, std::size_t frameMallocs) {
    ++frames;
    news += frameNews;
    mallocs += frameMallocs;
  }
  double NewsPerFrame() const {
    return frames == 0 ? 0.0 : static_cast<double>(news) / static_cast<double>(frames);
  }
  double MallocsPerFrame() const {
    return frames == 0 ? 0.0 : static_cast<double>(mallocs) / static_cast<double>(frames);
  }
};

void BM_LevelFrame(benchmark::State& state) {
  LevelInFlight flight(BusiestLevel());
  flight.TakeOff();
  AllocationTally all, steering, afterKill;
  std::size_t worst = 0, flights = 1, kills = 0;
  for (auto _ : state) {
    if (!flight.InFlight()) {
      state.PauseTiming();
      kills += static_cast<std::size_t>(flight.Kills());
      flight.TakeOff();
      ++flights;
      state.ResumeTiming();
    }
    const bool killedBefore = flight.KilledYet();
    const std::size_t newsBefore = g_news.load(std::memory_order_relaxed);
    const std::size_t mallocsBefore = g_mallocs.load(std::memory_order_relaxed);
    ++g_measuredFrame;
    g_steeringFrame = !killedBefore;
    g_measuring.store(true, std::memory_order_relaxed);
    flight.Frame();
    g_measuring.store(false, std::memory_order_relaxed);
    const std::size_t news = g_news.load(std::memory_order_relaxed) - newsBefore;
    const std::size_t mallocs = g_mallocs.load(std::memory_order_relaxed) - mallocsBefore;
    all.Add(news, mallocs);
    (killedBefore || flight.KilledYet() ? afterKill : steering).Add(news, mallocs);
    worst = std::max(worst, news);
  }
  kills += static_cast<std::size_t>(flight.Kills());
  state.SetLabel(BusiestLevel());
  state.counters["allocations_per_frame"] = all.NewsPerFrame();
  state.counters["mallocs_per_frame"] = all.MallocsPerFrame();
  // Frames before the flight's first kill: only steering and flight.
  state.counters["steering_allocations_per_frame"] = steering.NewsPerFrame();
  state.counters["steering_mallocs_per_frame"] = steering.MallocsPerFrame();
  // The frame of the first kill and those after it.
  state.counters["kill_allocations_per_frame"] = afterKill.NewsPerFrame();
  state.counters["allocations_per_kill"] =
      kills == 0 ? 0.0 : static_cast<double>(afterKill.news) / static_cast<double>(kills);
  state.counters["worst_frame_allocations"] = static_cast<double>(worst);
  state.counters["flights"] = static_cast<double>(flights);
  state.counters["objects"] = static_cast<double>(flight.ObjectCount());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// --- loading the level -------------------------------------------------------------------------

void BM_LevelLoad(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  const std::string level = BusiestLevel();
  auto world = FreshWorld();
  engine::SceneManager& scenes = Scenes(*world);
  scenes.AddScene(nlohmann::json{{"name", "BenchEmpty"}, {"objects", nlohmann::json::array()}},
                  "bench empty scene");
  if (warm) scenes.LoadSceneNow(level);  // fills the cache
  std::size_t news = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The previous copy goes outside the measurement; a cold load finds nothing cached.
    scenes.LoadSceneNow("BenchEmpty");
    world->Step(kFrame);
    world->SetTimeScale(1);
    if (!warm) scenes.resources().Clear();
    const std::size_t newsBefore = g_news.load(std::memory_order_relaxed);
    state.ResumeTiming();

    scenes.LoadSceneNow(level);
    world->Step(kFrame);

    state.PauseTiming();
    news += g_news.load(std::memory_order_relaxed) - newsBefore;
    state.ResumeTiming();
  }
  state.SetLabel(level + (warm ? " warm" : " cold"));
  state.counters["allocations"] =
      state.iterations() == 0 ? 0.0 : static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelLoad)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
