#pragma once
// Fixtures for scene tests: a temporary content folder written by the test, small component and
// record types that log their lifecycle, and a trace sink that keeps records.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template.h"

#include "tests/support/scratch_dir.h"

namespace scene_test {

// Lifecycle calls of every Probe, in order: "Awake Player", "Start Player", "Destroy Player".
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

struct GunData {
  static constexpr std::string_view kResourceKind = "asset";
  int damage = 0;
  std::string title;
  std::shared_ptr<const GunData> upgrade;

  static void Reflect(engine::TypeBuilder<GunData>& t) {
    t.Field("damage", &GunData::damage).Field("title", &GunData::title).Field("upgrade", &GunData::upgrade);
  }
};

struct CoinData {
  static constexpr std::string_view kResourceKind = "asset";
  int value = 0;
  static void Reflect(engine::TypeBuilder<CoinData>& t) { t.Field("value", &CoinData::value); }
};

// A resource kind only the tests register a loader for.
struct Clip {
  static constexpr std::string_view kResourceKind = "clip";
  std::string path;
  const std::string& ResourceName() const { return path; }
};

// A kind no module registers.
struct Hologram {
  static constexpr std::string_view kResourceKind = "hologram";
};

class Probe : public engine::Component {
 public:
  int count = 0;
  float speed = 1;
  std::string label;
  engine::Vec3 offset;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> peer;
  std::vector<engine::Ref<engine::GameObject>> targets;
  std::shared_ptr<const engine::Template> spawn;
  std::shared_ptr<const GunData> gun;
  std::shared_ptr<const Clip> clip;
  std::shared_ptr<const Hologram> hologram;

  bool targetBoundAtAwake = false;

  static void Reflect(engine::TypeBuilder<Probe>& t) {
    t.Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("targets", &Probe::targets)
        .Field("spawn", &Probe::spawn)
        .Field("gun", &Probe::gun)
        .Field("clip", &Probe::clip)
        .Field("hologram", &Probe::hologram)
        .State("targetBoundAtAwake", &Probe::targetBoundAtAwake);
  }

 protected:
  void Awake() override {
    targetBoundAtAwake = target.Get() != nullptr || peer.Get() != nullptr;
    Calls().push_back("Awake " + gameObject().name());
  }
  void OnEnable() override { Calls().push_back("Enable " + gameObject().name()); }
  void Start() override { Calls().push_back("Start " + gameObject().name()); }
  void OnDestroy() override { Calls().push_back("Destroy " + gameObject().name()); }
};

// A second type, so a reference can name the wrong component.
class Marker : public engine::Component {
 public:
  float weight = 0;
  static void Reflect(engine::TypeBuilder<Marker>& t) { t.Field("weight", &Marker::weight); }
};

// Keeps its object across scene loads when it wakes, as app-wide objects do.
class Keeper : public engine::Component {
 protected:
  void Awake() override { world().KeepAcrossLoads(gameObject()); }
};

inline void RegisterTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.RegisterComponent<Probe>("Probe");
  registry.RegisterComponent<Marker>("Marker");
  registry.RegisterComponent<Keeper>("Keeper");
  registry.RegisterRecord<GunData>("GunData");
  registry.RegisterRecord<CoinData>("CoinData");
}

// A fresh content folder, removed with everything in it when the test ends.
class TempContent {
 public:
  TempContent() : dir_(base_.path() / "content") { std::filesystem::create_directories(dir_); }

  const std::filesystem::path& Dir() const { return dir_; }
  // A folder beside the content folder, outside it.
  std::filesystem::path Outside() const { return base_.path(); }

  void Write(const std::string& relativePath, std::string_view text) const {
    const std::filesystem::path file = dir_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  void WriteJson(const std::string& relativePath, const nlohmann::json& json) const {
    Write(relativePath, json.dump(2));
  }

 private:
  torvex_test::ScratchDir base_{"torvex-scene"};
  std::filesystem::path dir_;
};

struct TraceRecord {
  std::string kind;
  nlohmann::json fields;
};

// Installed for its lifetime.
class RecordingSink : public engine::TraceSink {
 public:
  RecordingSink() { engine::trace::SetSink(this); }
  ~RecordingSink() override { engine::trace::SetSink(nullptr); }
  void Write(std::string_view kind, nlohmann::json fields) override {
    records.push_back({std::string(kind), std::move(fields)});
  }
  std::vector<nlohmann::json> Of(std::string_view kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& r : records) {
      if (r.kind == kind) out.push_back(r.fields);
    }
    return out;
  }
  std::vector<TraceRecord> records;
};

inline engine::GameObject* FindAny(engine::World& world, std::string_view path) {
  return world.FindObject(path, /*includeInactive=*/true);
}

inline Probe* ProbeAt(engine::World& world, std::string_view path) {
  engine::GameObject* object = FindAny(world, path);
  return object ? object->GetComponent<Probe>() : nullptr;
}

// A world with a scene manager on a temporary content folder.
class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() {
    RegisterTypes();
    Calls().clear();
    scenes_ = &world_.AddModule(std::make_unique<engine::SceneManager>(world_, content_.Dir()));
  }

  // Writes scenes/NAME.json and adds NAME to the end of build.json.
  void WriteScene(const std::string& name, const nlohmann::json& scene) {
    content_.WriteJson("scenes/" + name + ".json", scene);
    if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end()) buildList_.push_back(name);
    content_.WriteJson("build.json", nlohmann::json{{"scenes", buildList_}});
  }
  // A scene of these objects, written and loaded at once.
  void LoadObjects(const nlohmann::json& objects, const std::string& name = "Test") {
    WriteScene(name, {{"name", name}, {"objects", objects}});
    scenes_->LoadSceneNow(name);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.Step(1.0 / 60);
  }

  TempContent content_;
  engine::World world_;
  engine::SceneManager* scenes_ = nullptr;
  std::vector<std::string> buildList_;
};

}  // namespace scene_test
