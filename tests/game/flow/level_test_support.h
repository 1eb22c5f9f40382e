#pragma once
// Fixtures for level tests: a headless world driven at a fixed frame time, a fresh progress store and
// platform per test, a trace sink that keeps every record with its frame, real time and time scale,
// and templates built from inline JSON.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template.h"
#include "engine/services/platform.h"
#include "engine/services/services_module.h"
#include "game/flow/flow_types.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/progress/progress_types.h"
#include "game/progress/save_manager.h"
#include "game/shooter/shooter_types.h"
#include "game/world/level_bounds.h"
#include "tests/support/scratch_dir.h"

namespace level_test {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr float kRoomyBounds = 1000;  // units across: a fixture level's bounds

struct TraceRecord {
  std::string kind;
  nlohmann::json fields;
  std::int64_t frame = 0;
  double t = 0;  // real seconds since the world started
  float ts = 1;
};

class TraceLog final : public engine::TraceSink {
 public:
  const engine::World* world = nullptr;

  void Write(std::string_view kind, nlohmann::json fields) override {
    TraceRecord record{std::string(kind), std::move(fields)};
    if (world != nullptr) {
      record.frame = world->time().frameCount;
      record.t = world->time().unscaledTime;
      record.ts = world->timeScale();
    }
    records.push_back(std::move(record));
  }

  std::vector<TraceRecord> Of(std::string_view kind) const {
    std::vector<TraceRecord> out;
    for (const auto& r : records) {
      if (r.kind == kind) out.push_back(r);
    }
    return out;
  }
  // Level event names, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& r : Of("event")) out.push_back(r.fields.at("name").get<std::string>());
    return out;
  }
  // Records of `kind` whose name (event, analytics), template (spawn), key (pref), op (ad) or value
  // (timescale) is `name`.
  static bool Matches(const TraceRecord& r, std::string_view kind, std::string_view name) {
    if (r.kind != kind) return false;
    if (kind == "timescale")
      return std::abs(r.fields.at("value").get<float>() - std::stof(std::string(name))) < 1e-4f;
    const char* key = kind == "spawn" ? "template" : kind == "pref" ? "key" : kind == "ad" ? "op" : "name";
    return r.fields.contains(key) && r.fields.at(key) == name;
  }
  int Count(std::string_view kind, std::string_view name) const {
    int n = 0;
    for (const auto& r : records) n += Matches(r, kind, name) ? 1 : 0;
    return n;
  }
  const TraceRecord* First(std::string_view kind, std::string_view name) const {
    for (const auto& r : records) {
      if (Matches(r, kind, name)) return &r;
    }
    return nullptr;
  }
  // Position of the first matching record in the whole trace, or -1.
  int IndexOf(std::string_view kind, std::string_view name) const {
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (Matches(records[i], kind, name)) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<TraceRecord> records;
};

// A template whose root is `root` (the scene object format).
inline std::shared_ptr<const engine::Template> MakeTemplate(std::string path, nlohmann::json root) {
  auto tmpl = std::make_shared<engine::Template>();
  tmpl->path = std::move(path);
  tmpl->file = "templates/" + tmpl->path + ".json";
  if (!root.contains("name")) root["name"] = tmpl->DefaultName();
  tmpl->root = std::move(root);
  return tmpl;
}
inline std::shared_ptr<const engine::Template> ScreenTemplate(const std::string& name) {
  return MakeTemplate("screens/" + name, nlohmann::json{{"name", name}});
}

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::Install(std::make_unique<engine::MemoryPrefsStore>());
    InstallPlatform({});
    Torvex::RegisterFlowTypes();
    Torvex::RegisterShooterTypes();
    Torvex::RegisterProgressTypes();
    Torvex::GameManager::firstOpen = true;
    world = std::make_unique<engine::World>();
    input = &world->AddModule(std::make_unique<engine::Input>());
    world->AddModule(std::make_unique<engine::services::ServicesModule>());
    trace.world = world.get();
    trace.records.clear();
    engine::trace::SetSink(&trace);
  }

  void TearDown() override {
    engine::trace::SetSink(nullptr);
    world.reset();
    engine::services::Platform::Uninstall();
    engine::Prefs::Install(nullptr);
    Torvex::SaveManager::SetClock({});
  }

  void InstallPlatform(engine::services::PlatformOptions options) {
    options.analyticsInitSeconds = 0;
    engine::services::Platform::Install(std::make_unique<engine::services::Platform>(std::move(options)));
  }

  // A level manager on its own object, woken but not started (Start runs in the next frame).
  Torvex::LevelManager& AddLevelManager(const std::string& nextLevel = "Level2") {
    auto& lm = world->CreateObject("LevelManager").AddComponent<Torvex::LevelManager>();
    lm.nextLevel = nextLevel;
    lm.winCanvas = ScreenTemplate("WinCanvas");
    lm.loseCanvas = ScreenTemplate("LoseCanvas");
    lm.replayCanvas = ScreenTemplate("ReplayCanvas");
    // Every level has bounds; a fixture's are roomy, so its shots fly as far as its tests need.
    auto& bounds = lm.gameObject().AddComponent<Torvex::LevelBounds>();
    bounds.size = {kRoomyBounds, kRoomyBounds, kRoomyBounds};
    return lm;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  // Steps until `seconds` of real time have passed.
  void RealSeconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-9))); }
  template <typename Pred>
  bool StepUntil(Pred pred, double maxRealSeconds = 30) {
    for (int i = 0; i < static_cast<int>(maxRealSeconds / kFrame); ++i) {
      if (pred()) return true;
      world->Step(kFrame);
    }
    return pred();
  }

  std::unique_ptr<engine::World> world;
  engine::Input* input = nullptr;
  TraceLog trace;
};

// Scene loads: a content folder with no scene files; the levels are added as scenes of their own.
class SceneLoadTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    std::ofstream(scratch.path() / "build.json") << R"({"scenes": []})";
    scenes = &world->AddModule(std::make_unique<engine::SceneManager>(*world, scratch.path()));
  }
  // A level scene holding its manager, and any further objects.
  void AddLevel(const std::string& name, const std::string& nextLevel,
                nlohmann::json extraObjects = nlohmann::json::array()) {
    nlohmann::json objects = nlohmann::json::array(
        {{{"name", "LevelManager"}, {"components", {{{"type", "LevelManager"}, {"nextLevel", nextLevel}}}}}});
    for (auto& o : extraObjects) objects.push_back(std::move(o));
    scenes->AddScene({{"name", name}, {"objects", std::move(objects)}}, "scenes/" + name + ".json");
  }
  // The names of the scenes whose loads began, in order.
  std::vector<std::string> Loads() const {
    std::vector<std::string> out;
    for (const auto& r : trace.Of("scene")) {
      if (r.fields.at("op") == "load") out.push_back(r.fields.at("name"));
    }
    return out;
  }

  torvex_test::ScratchDir scratch{"torvex-levels"};
  engine::SceneManager* scenes = nullptr;
};

}  // namespace level_test
