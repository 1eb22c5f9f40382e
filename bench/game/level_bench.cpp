// A level as the player meets it, headless: every game component, physics and the kill-cam recorder.
//
//   BM_LevelFrame/<kind>/<enemies>
//                   frames of one kind — preshot (the level standing before the shot), flight (the
//                   bullet flying, the finger steering), kill (a flight frame in which an enemy died),
//                   killcam_start (the frame the replay begins), killcam (replay frames),
//                   fingerdown (the finger comes down on the flying bullet) — on the
//                   busiest shipped level (enemies 0) or on a generated level of 20, 100 or 300
//                   enemies; counters p50_us, p99_us, max_us, allocs_per_frame, enemies and
//                   aimed_through (the enemies on the bullet's line)
//   BM_LevelFrameEmpty/<kind>
//                   preshot and flight frames of the generated level without enemies: a level's
//                   fixed cost, for the cost per enemy
//   BM_LevelLoad/warm:W/enemies:N
//                   a level's scene from its JSON to the end of its first frame, with the resource
//                   cache cleared first (cold) or kept (warm); enemies as above
//
// The busiest level is the one of the build list with the most enemies to kill (LevelManager's
// totalEnemies after its first frame, a horde level today); ties go to the one with more objects.
// Each shot is aimed from the level as it stands: the bullet is put on the straight line ahead
// that passes the most enemies, and flies until it has passed the last of them. Measuring begins
// with the second shot, as a player retrying the level meets it.
//
// Allocations are counted twice: every global operator new (the C++ heap) and every call of
// malloc/calloc/realloc (which also sees the C libraries, the physics library among them). To find
// what allocates, run the frame benchmark under a debugger with a breakpoint on
// AllocationInMeasuredFrame: it is reached from every allocation made while a frame is measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/runtime/game_runtime.h"
#include "engine/core/event.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/replay/replay_recorder.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/level_manager.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/player_controller.h"
#include "game/world/enemy_controller.h"

// --- allocation counting ---------------------------------------------------------------------

namespace {

std::atomic<std::size_t> g_news{0};
std::atomic<std::size_t> g_mallocs{0};
std::atomic<bool> g_measuring{false};
std::size_t g_measuredFrame = 0;
// The kind of frame being measured as far as it is known beforehand (a FrameKind; a kill is known
// only afterwards and reads as flight), for a debugger's breakpoint condition.
int g_measuredKind = 0;

}  // namespace

// A place for a debugger's breakpoint: every allocation (new or malloc) while a frame is being
// measured comes here, with the number of that frame and its kind (FrameKind: 0 preshot, 1 flight,
// 4 kill-cam, 5 finger down, 6 other).
extern "C" __attribute__((noinline)) void AllocationInMeasuredFrame(std::size_t frame, int kind) {
  asm volatile("" : : "r"(frame), "r"(kind));
}

namespace {

inline void NoteMalloc() {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  if (g_measuring.load(std::memory_order_relaxed)) AllocationInMeasuredFrame(g_measuredFrame, g_measuredKind);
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

// --- generated horde levels ------------------------------------------------------------------

// bench/game/horde_level.json (a shipped level without its enemies) with `enemies` enemies on a grid
// ahead of the shooter: nine abreast, 1.5 units apart, a row every 2 units from 10 units out, so the
// bullet's straight flight passes through the middle column and kills several of them.
std::string AddHordeLevel(engine::SceneManager& scenes, int enemies) {
  static const nlohmann::json base = [] {
    std::ifstream in(std::string(TORVEX_SOURCE_DIR) + "/bench/game/horde_level.json");
    if (!in) throw std::runtime_error("bench/game/horde_level.json is missing");
    return nlohmann::json::parse(in);
  }();
  nlohmann::json scene = base;
  const std::string name = "BenchHorde" + std::to_string(enemies);
  scene["name"] = name;
  constexpr int kAbreast = 9;
  for (int i = 0; i < enemies; ++i) {
    const int column = i % kAbreast - kAbreast / 2;
    const int row = i / kAbreast;
    scene["objects"].push_back({{"template", "characters/Enemy"},
                                {"name", "Enemy" + std::to_string(i + 1)},
                                {"position", {1.5 * column, 0, 10 + 2.0 * row}}});
  }
  scenes.AddScene(std::move(scene), "bench horde level");
  return name;
}

// --- one level played again and again, frame by frame -------------------------------------------

// The kinds of frame a shot is made of.
enum class FrameKind { Preshot, Flight, Kill, KillcamStart, Killcam, FingerDown, Other };
constexpr const char* kKindNames[] = {"preshot", "flight", "kill", "killcam_start", "killcam", "fingerdown"};

// Plays `level` as a player retrying it would: the level stands for a while before the shot; the
// bullet is fired through the shooter's own operation and flies with the finger steering a little;
// then the level is won and the kill-cam plays. Each Step() runs
// one frame, timed and with its allocations counted, and says what kind of frame it was.
class LevelRun {
 public:
  static constexpr int kPreshotFrames = 30;
  // The flight lasts until the bullet has passed the last enemy on its line (the bullet flies 14
  // units per real second: a shipped horde's far rows are 2 s away), at most this long.
  static constexpr int kMaxFlightFrames = 600;
  static constexpr int kKillcamFrames = 30;

  struct Frame {
    FrameKind kind = FrameKind::Other;
    double micros = 0;
    std::size_t allocations = 0;
  };

  LevelRun(int enemies) : world_(FreshWorld()) {
    level_ = enemies == 0 ? BusiestLevel() : AddHordeLevel(Scenes(*world_), std::max(enemies, 0));
  }
  const std::string& level() const { return level_; }
  // One whole shot, unmeasured: the store then holds what a player's already does (the missions'
  // progress, the level's records), so what a frame allocates is its own work, not a first write.
  void PlayOneShot() {
    for (int frame = 0; frame < 20000; ++frame) {
      Step();
      if (phase_ == Phase::Load) return;
    }
    throw std::runtime_error(level_ + ": the shot never ended");
  }
  int enemies() const { return manager_ ? manager_->totalEnemies : 0; }
  int aimedThrough() const { return aimedThrough_; }

  Frame Step() {
    if (phase_ == Phase::Load) Load();
    FrameKind kind = FrameKind::Other;
    switch (phase_) {
      case Phase::Preshot:
        kind = FrameKind::Preshot;
        break;
      case Phase::Flight:
        if (!fingerDown_) {
          // The finger comes down on the flying bullet: the frame that looks for a control under it.
          kind = FrameKind::FingerDown;
          input().FeedPointerDown(finger_);
          fingerDown_ = true;
          break;
        }
        kind = FrameKind::Flight;
        // A finger resting on the screen trembles: small moves left and right keep the bullet on
        // its straight way through the middle column.
        finger_.x += (frames_ % 2 == 0) ? 0.25f : -0.25f;
        input().FeedPointerMove(finger_);
        break;
      case Phase::Killcam:
        kind = FrameKind::Killcam;
        break;
      default:
        break;
    }
    const int enemiesBefore = manager_ ? manager_->currentEnemies : 0;
    const bool replayingBefore = recorder().isReplaying();
    g_measuredKind = static_cast<int>(kind);
    Frame frame = Timed();
    ++frames_;
    if (kind == FrameKind::Flight && manager_->currentEnemies < enemiesBefore) kind = FrameKind::Kill;
    if (phase_ == Phase::AwaitKillcam && !replayingBefore && recorder().isReplaying())
      kind = FrameKind::KillcamStart;
    frame.kind = kind;
    Advance();
    return frame;
  }

 private:
  enum class Phase { Load, Preshot, Flight, AwaitKillcam, Killcam };

  engine::Input& input() { return *world_->GetModule<engine::Input>(); }
  engine::ReplayRecorder& recorder() { return engine::ReplayRecorder::For(*world_); }

  Frame Timed() {
    const std::size_t before = g_mallocs.load(std::memory_order_relaxed);
    ++g_measuredFrame;
    g_measuring.store(true, std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    world_->Step(kFrame);
    const auto end = std::chrono::steady_clock::now();
    g_measuring.store(false, std::memory_order_relaxed);
    Frame frame;
    frame.micros = std::chrono::duration<double, std::micro>(end - start).count();
    frame.allocations = g_mallocs.load(std::memory_order_relaxed) - before;
    return frame;
  }

  void Load() {
    Scenes(*world_).LoadSceneNow(level_);
    world_->Step(kFrame);
    manager_ = world_->Find<Torvex::LevelManager>();
    player_ = world_->Find<Torvex::PlayerController>();
    if (manager_ == nullptr || player_ == nullptr)
      throw std::runtime_error(level_ + " has no LevelManager or player");
    phase_ = Phase::Preshot;
    frames_ = 0;
  }

  void Fire() {
    bool slowMo = false;
    engine::Connection onSlowMo = manager_->onSlowMo.Attach([&] { slowMo = true; });
    player_->StartGameShootBullet();
    for (int i = 0; i < 120 && !slowMo; ++i) world_->Step(kFrame);
    if (!slowMo) throw std::runtime_error(level_ + ": the bullet never took off");
    Aim();
    finger_ = {540, 700};
    fingerDown_ = false;
  }

  // Moves the bullet, just fired, sideways onto the straight line ahead that passes the most
  // enemies as the level stands (ties go to the smaller move): the middle column of a generated
  // horde, a column of a shipped horde whose columns stand off the gun's line. The bullet flies
  // straight ahead, the finger's tremble keeping it there, so the line is the flight.
  void Aim() {
    bullet_ = nullptr;
    auto* bullet = world_->Find<Torvex::BulletController>();
    if (bullet == nullptr) return;
    const engine::Vec3 from = bullet->transform().position();
    std::vector<engine::Vec3> enemies;
    for (const Torvex::EnemyController* enemy : world_->FindAll<Torvex::EnemyController>())
      enemies.push_back(enemy->transform().position());
    constexpr float kReach = 0.3f;    // a character's half width: a line this near passes through it
    constexpr float kEmptyLine = 10;  // how far the bullet flies when no enemy stands on its line
    auto passed = [&](float x) {
      return static_cast<int>(std::count_if(enemies.begin(), enemies.end(), [&](const engine::Vec3& e) {
        return e.z > from.z && std::fabs(e.x - x) <= kReach;
      }));
    };
    float best = from.x;
    int bestCount = passed(from.x);
    for (const engine::Vec3& e : enemies) {
      const int count = passed(e.x);
      if (count > bestCount || (count == bestCount && std::fabs(e.x - from.x) < std::fabs(best - from.x))) {
        best = e.x;
        bestCount = count;
      }
    }
    bullet->transform().SetPosition({best, from.y, from.z});
    aimedThrough_ = bestCount;
    bullet_ = bullet;
    lineEnd_ = bestCount > 0 ? from.z : from.z + kEmptyLine;
    for (const engine::Vec3& e : enemies) {
      if (e.z > from.z && std::fabs(e.x - best) <= kReach) lineEnd_ = std::max(lineEnd_, e.z);
    }
  }

  bool PassedTheLine() const {
    return bullet_ == nullptr || bullet_->transform().position().z > lineEnd_ + 1;
  }

  // The level is won with the enemies the bullet missed still standing (a player's later, better
  // shot), and the kill-cam follows.
  void WinTheRest() {
    input().FeedPointerUp(finger_);
    manager_->JustWinGame();
  }

  void Advance() {
    switch (phase_) {
      case Phase::Preshot:
        if (frames_ >= kPreshotFrames) {
          Fire();
          phase_ = Phase::Flight;
          frames_ = 0;
        }
        break;
      case Phase::Flight:
        if (frames_ >= kMaxFlightFrames || PassedTheLine() || manager_->won || manager_->lost) {
          if (manager_->lost) {
            phase_ = Phase::Load;
            break;
          }
          WinTheRest();
          phase_ = Phase::AwaitKillcam;
          frames_ = 0;
        }
        break;
      case Phase::AwaitKillcam:
        if (manager_->lost) {
          phase_ = Phase::Load;  // the bullet hit an obstacle before the win
        } else if (recorder().isReplaying()) {
          phase_ = Phase::Killcam;
          frames_ = 0;
        } else if (frames_ > 600) {
          throw std::runtime_error(level_ + ": the kill-cam never began");
        }
        break;
      case Phase::Killcam:
        if (frames_ >= kKillcamFrames) phase_ = Phase::Load;
        break;
      case Phase::Load:
        break;
    }
  }

  std::string level_;
  std::unique_ptr<engine::World> world_;
  Torvex::LevelManager* manager_ = nullptr;
  Torvex::PlayerController* player_ = nullptr;
  engine::Vec2 finger_{540, 700};
  Phase phase_ = Phase::Load;
  int frames_ = 0;
  bool fingerDown_ = false;
  int aimedThrough_ = 0;  // enemies on the aimed line at the last shot
  const Torvex::BulletController* bullet_ = nullptr;
  float lineEnd_ = 0;  // the farthest of them, along the world's forward axis
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t index =
      std::min(values.size() - 1, static_cast<std::size_t>(p * double(values.size() - 1) + 0.5));
  return values[index];
}

// BM_LevelFrame/<kind>/<enemies>: one iteration is one frame of that kind (frames of other kinds run
// in between, unmeasured); enemies 0 is the busiest shipped level.
void BM_LevelFrame(benchmark::State& state, FrameKind kind, int enemies) {
  LevelRun run(enemies);
  run.PlayOneShot();
  std::vector<double> micros;
  std::size_t allocations = 0;
  for (auto _ : state) {
    LevelRun::Frame frame;
    int guard = 0;
    while ((frame = run.Step()).kind != kind && guard < 20000) ++guard;
    if (frame.kind != kind) {
      // Reported as this run's error; the other runs go on.
      state.SkipWithError((run.level() + ": no frame of the kind asked for").c_str());
      return;
    }
    state.SetIterationTime(frame.micros * 1e-6);
    micros.push_back(frame.micros);
    allocations += frame.allocations;
  }
  state.SetLabel(run.level());
  state.counters["p50_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end());
  state.counters["enemies"] = run.enemies();
  state.counters["aimed_through"] = run.aimedThrough();
  state.counters["allocs_per_frame"] = micros.empty() ? 0 : double(allocations) / double(micros.size());
}

const int kRegistered = [] {
  const FrameKind kinds[] = {FrameKind::Preshot,      FrameKind::Flight,  FrameKind::Kill,
                             FrameKind::KillcamStart, FrameKind::Killcam, FrameKind::FingerDown};
  for (FrameKind kind : kinds) {
    for (int enemies : {0, 20, 100, 300}) {
      const std::string name =
          std::string("BM_LevelFrame/") + kKindNames[static_cast<int>(kind)] + "/" + std::to_string(enemies);
      // Kill-cam starts and finger-downs come once per shot: fewer of them, and each costs a whole
      // level.
      const int iterations = kind == FrameKind::KillcamStart || kind == FrameKind::FingerDown ? 5
                             : kind == FrameKind::Kill                                        ? 15
                                                                                              : 200;
      benchmark::RegisterBenchmark(name.c_str(),
                                   [kind, enemies](benchmark::State& s) { BM_LevelFrame(s, kind, enemies); })
          ->UseManualTime()
          ->Iterations(iterations)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  // The generated level without enemies: the fixed cost of a level's frame, which the scaling table
  // (scripts/perf-table) subtracts before dividing by the number of enemies.
  for (FrameKind kind : {FrameKind::Preshot, FrameKind::Flight}) {
    const std::string name = std::string("BM_LevelFrameEmpty/") + kKindNames[static_cast<int>(kind)];
    benchmark::RegisterBenchmark(name.c_str(), [kind](benchmark::State& s) { BM_LevelFrame(s, kind, -1); })
        ->UseManualTime()
        ->Iterations(200)
        ->Unit(benchmark::kMicrosecond);
  }
  return 0;
}();

// --- loading the level -------------------------------------------------------------------------

void BM_LevelLoad(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  const int enemies = static_cast<int>(state.range(1));
  auto world = FreshWorld();
  engine::SceneManager& scenes = Scenes(*world);
  const std::string level = enemies == 0 ? BusiestLevel() : AddHordeLevel(scenes, enemies);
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
BENCHMARK(BM_LevelLoad)
    ->ArgNames({"warm", "enemies"})
    ->ArgsProduct({{0, 1}, {0, 100, 300}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
