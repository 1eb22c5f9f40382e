// Building copies of templates: the cost of one Instantiate of a 50-object template whose components
// refer to each other; and checking a scene as `torvex validate` does (built, then taken down without
// waking), whose cost per object must stay the same from 2 000 to 50 000 objects.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/content_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/template.h"

namespace {

class Linked : public engine::Component {
 public:
  int index = 0;
  float weight = 1;
  engine::Ref<engine::GameObject> root;
  engine::Ref<Linked> sibling;
  static void Reflect(engine::TypeBuilder<Linked>& t) {
    t.Field("index", &Linked::index)
        .Field("weight", &Linked::weight)
        .Field("root", &Linked::root)
        .Field("sibling", &Linked::sibling);
  }
};

// A root with 7 groups of 6 parts: 50 objects, each part pointing at the root and its group's first part.
engine::Template SquadTemplate() {
  using nlohmann::json;
  json groups = json::array();
  for (int g = 0; g < 7; ++g) {
    json parts = json::array();
    for (int p = 0; p < 6; ++p) {
      parts.push_back({{"name", "Part" + std::to_string(p)},
                       {"position", {p, 0, g}},
                       {"components",
                        {{{"type", "Linked"},
                          {"index", g * 6 + p},
                          {"weight", 0.5},
                          {"root", {{"ref", "."}}},
                          {"sibling", {{"ref", "Group" + std::to_string(g) + "/Part0"}}}}}}});
    }
    groups.push_back({{"name", "Group" + std::to_string(g)},
                      {"components", {{{"type", "Linked"}, {"root", {{"ref", "."}}}}}},
                      {"children", parts}});
  }
  engine::Template tmpl;
  tmpl.path = "bench/squad";
  tmpl.file = "templates/bench/squad.json";
  tmpl.root = {{"name", "Squad"}, {"tag", "Enemy"}, {"children", groups}};
  return tmpl;
}

void BM_InstantiateTemplate50(benchmark::State& state) {
  engine::TypeRegistry::Get().RegisterComponent<Linked>("Linked");
  const engine::Template tmpl = SquadTemplate();
  engine::World world;
  constexpr int kBatch = 64;
  int built = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&engine::Instantiate(world, tmpl));
    if (++built == kBatch) {
      state.PauseTiming();
      for (engine::GameObject* root : world.Roots()) world.DestroyImmediate(*root);
      built = 0;
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = 50;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate50)->Unit(benchmark::kMicrosecond);

void BM_CheckScene(benchmark::State& state) {
  engine::TypeRegistry::Get().RegisterComponent<Linked>("Linked");
  using nlohmann::json;
  json objects = json::array();
  for (int i = 0; i < state.range(0); ++i) {
    objects.push_back({{"name", std::string("O").append(std::to_string(i))},
                       {"position", {i, 0, 0}},
                       {"components", {{{"type", "Linked"}, {"index", i}}}}});
  }
  const json scene = {{"name", "Big"}, {"objects", objects}};
  engine::ResourceCache cache(TORVEX_SOURCE_DIR "/content");
  for (auto _ : state) {
    engine::World world;
    world.SetActiveScene(world.NewSceneId());
    engine::World::Batch batch(world);
    engine::ContentBuilder builder(world, cache, engine::ContentBuilder::OnError::Collect);
    builder.BuildScene(scene, "scenes/Big.json", "Big");
    builder.DestroyBuilt();
  }
  // Compare the per-object time of the two sizes: equal when the check is linear.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckScene)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
