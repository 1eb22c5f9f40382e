// Every shipped template copied from its plan (the second copy and on) is what building it from its
// JSON gives: the same objects in the same order with the same names, tags, layers, active flags and
// poses, the same components in the same order, every field the same through the reflection, the
// references inside the copy pointing at the copy's own objects and components, the cached resources
// shared and the ones built per copy built anew; and a template that fails gives the same error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime/game_runtime.h"
#include "engine/core/component.h"
#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template.h"

namespace app::sim {
namespace {

const std::filesystem::path kTemplates = std::filesystem::path(TORVEX_SOURCE_DIR) / "content" / "templates";

std::vector<std::string> ShippedTemplates() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kTemplates)) {
    if (entry.path().extension() != ".json") continue;
    std::string path =
        std::filesystem::relative(entry.path(), kTemplates).replace_extension().generic_string();
    out.push_back(std::move(path));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// What one build gave, written out: a line per object, component and field, references by their place
// in the copy ("in 0/2#1": the second component of the third child of the root's first child), and
// the resources and objects outside the copy by address, to be compared apart.
struct Built {
  std::optional<engine::ContentError> error;
  std::vector<std::string> lines;
  std::vector<const void*> outside;
};

class Describer {
 public:
  explicit Describer(const engine::GameObject& root) { Index(root, "0"); }

  void Describe(const engine::GameObject& object, const std::string& place, Built& out) const {
    const engine::Transform& t = object.transform();
    out.lines.push_back(place + " " + object.name() + " tag=" + object.tag() + " layer=" +
                        std::to_string(object.layer()) + " active=" + std::to_string(object.activeSelf()) +
                        " pose=" + Vector(t.localPosition()) + Quat(t.localRotation()) +
                        Vector(t.localScale()) + " children=" + std::to_string(object.childCount()) +
                        " components=" + std::to_string(object.components().size()));
    for (std::size_t i = 0; i < object.components().size(); ++i) {
      const engine::Component& component = *object.components()[i];
      const engine::TypeInfo* type = component.type();
      const std::string at = place + "#" + std::to_string(i);
      out.lines.push_back(at + " " + (type ? type->name() : "?") +
                          " enabled=" + std::to_string(component.enabled()));
      if (type == nullptr) continue;
      for (const engine::FieldInfo* field : type->AllFields()) {
        std::string value;
        try {
          value = engine::InspectComponent(component, field->name).dump();
        } catch (const std::exception& e) {
          value = std::string("cannot be read: ") + e.what();
        }
        out.lines.push_back(at + "." + field->name + " = " + value);
        if (!field->targets) continue;
        const std::vector<const void*> targets =
            type->References(type->FromComponent(component), field->name);
        for (std::size_t k = 0; k < targets.size(); ++k) {
          auto inside = places_.find(targets[k]);
          const std::string refers = targets[k] == nullptr     ? "nothing"
                                     : inside != places_.end() ? "in " + inside->second
                                                               : "outside";
          out.lines.push_back(at + "." + field->name + "[" + std::to_string(k) + "] -> " + refers);
          if (targets[k] != nullptr && inside == places_.end()) out.outside.push_back(targets[k]);
        }
      }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
      Describe(*object.Child(i), place + "/" + std::to_string(i), out);
  }

 private:
  void Index(const engine::GameObject& object, const std::string& place) {
    places_[&object] = place;
    for (std::size_t i = 0; i < object.components().size(); ++i)
      places_[object.components()[i].get()] = place + "#" + std::to_string(i);
    for (std::size_t i = 0; i < object.childCount(); ++i)
      Index(*object.Child(i), place + "/" + std::to_string(i));
  }
  static std::string Vector(engine::Vec3 v) {
    return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
  }
  static std::string Quat(engine::Quat q) {
    return "(" + std::to_string(q.x) + "," + std::to_string(q.y) + "," + std::to_string(q.z) + "," +
           std::to_string(q.w) + ")";
  }

  std::map<const void*, std::string> places_;
};

class TemplateCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = app::CreateGameWorld({});
    scenes_ = world_->GetModule<engine::SceneManager>();
    ASSERT_NE(scenes_, nullptr);
    scenes_->AddScene(nlohmann::json{{"name", "CopiesTest"}, {"objects", nlohmann::json::array()}},
                      "test scene");
    scenes_->LoadSceneNow("CopiesTest");
  }

  Built Build(const engine::Template& tmpl, std::vector<engine::GameObject*>& made) {
    Built built;
    try {
      engine::GameObject& root = engine::Instantiate(*world_, tmpl);
      made.push_back(&root);
      Describer(root).Describe(root, "0", built);
    } catch (const engine::ContentError& e) {
      built.error = e;
    }
    return built;
  }

  std::unique_ptr<engine::World> world_;
  engine::SceneManager* scenes_ = nullptr;
};

void ExpectSameError(const Built& fresh, const Built& copy) {
  ASSERT_EQ(fresh.error.has_value(), copy.error.has_value());
  if (!fresh.error) return;
  EXPECT_EQ(fresh.error->file(), copy.error->file());
  EXPECT_EQ(fresh.error->object(), copy.error->object());
  EXPECT_EQ(fresh.error->field(), copy.error->field());
  EXPECT_EQ(fresh.error->message(), copy.error->message());
}

void ExpectSameLines(const Built& fresh, const Built& copy) {
  ASSERT_FALSE(fresh.lines.empty());
  for (std::size_t i = 0; i < std::min(fresh.lines.size(), copy.lines.size()); ++i) {
    ASSERT_EQ(fresh.lines[i], copy.lines[i]) << "line " << i;
  }
  ASSERT_EQ(fresh.lines.size(), copy.lines.size());
}

TEST_F(TemplateCopies, EveryShippedTemplateCopiedFromItsPlanIsWhatItsJsonBuilds) {
  const std::vector<std::string> templates = ShippedTemplates();
  ASSERT_GE(templates.size(), 50u) << "the shipped templates are found";
  engine::ResourceCache& resources = scenes_->resources();
  std::size_t planned = 0;
  bool enemyPlanned = false;
  for (const std::string& path : templates) {
    SCOPED_TRACE(path);
    auto tmpl = resources.Load<engine::Template>(path);
    std::vector<engine::GameObject*> made;
    {
      // Nothing wakes until every copy has been looked at: the copies are as they were built.
      engine::World::Batch batch(*world_);
      resources.SetTemplatePlans(false);
      const Built fresh = Build(*tmpl, made);
      const Built freshAgain = Build(*tmpl, made);
      resources.SetTemplatePlans(true);
      const Built first = Build(*tmpl, made);
      const engine::TemplatePlan* plan = resources.PlanOf(tmpl);
      const Built copy = Build(*tmpl, made);

      ExpectSameError(fresh, first);
      ExpectSameError(fresh, copy);
      if (fresh.error) {
        EXPECT_EQ(plan, nullptr) << "a template that fails has no plan";
      } else {
        ASSERT_NE(plan, nullptr) << "the first copy wrote its plan down";
        if (plan->usable) ++planned;
        if (path == "characters/Enemy") enemyPlanned = plan->usable;
        for (const Built* built : {&first, &copy}) {
          ExpectSameLines(fresh, *built);
          ASSERT_EQ(built->outside.size(), fresh.outside.size());
          for (std::size_t k = 0; k < fresh.outside.size(); ++k) {
            // A resource every build shares is shared by the copy too; one built per copy is built anew.
            const bool shared = fresh.outside[k] == freshAgain.outside[k];
            EXPECT_EQ(built->outside[k] == fresh.outside[k], shared) << "resource " << k;
          }
        }
      }
      world_->DestroyImmediate(std::vector<engine::GameObject*>(made.rbegin(), made.rend()));
    }
  }
  EXPECT_TRUE(enemyPlanned) << "the enemy is copied from its plan";
  EXPECT_GE(planned, templates.size() / 2) << "most shipped templates are copied from their plans";
}

}  // namespace
}  // namespace app::sim
