/*
 * Makes one copy of a template in a world, optionally at a given pose. The overloads differ only
 * in where the world comes from and whether there is a pose; all end in Build, which builds inside
 * a batch and emits the spawn record after it has closed.
 */
#include "engine/scene/instantiate.h"

#include <optional>
#include <stdexcept>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/content_builder.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

struct Pose {
  Vec3 position;
  Quat rotation;
};

// A parent decides the world even when another one is current.
World& WorldFor(GameObject* parent) {
  if (parent != nullptr) return parent->world();
  World* world = World::Current();
  if (world == nullptr) throw std::logic_error("Instantiate needs a world");
  return *world;
}

GameObject& Build(World& world, const Template& tmpl, GameObject* parent, const std::optional<Pose>& pose) {
  if (parent != nullptr && &parent->world() != &world)
    throw std::logic_error("Instantiate: parent of another world");
  GameObject* root = nullptr;
  {
    World::Batch batch(world);
    // The builder throws on the first error by default, so `root` is not null after BuildTemplate
    // returns.
    ContentBuilder builder(world, ResourcesOf(world));
    root = builder.BuildTemplate(tmpl, parent);
    // Must stay inside the batch, so that Awake and OnEnable already see the final pose.
    if (pose) root->transform().SetPositionAndRotation(pose->position, pose->rotation);
  }
  if (trace::Enabled()) trace::Emit("spawn", {{"template", tmpl.path}, {"object", root->name()}});
  return *root;
}

}  // namespace

GameObject& Instantiate(const Template& tmpl, GameObject* parent) {
  return Build(WorldFor(parent), tmpl, parent, std::nullopt);
}

GameObject& Instantiate(const Template& tmpl, Vec3 position, Quat rotation, GameObject* parent) {
  return Build(WorldFor(parent), tmpl, parent, Pose{position, rotation});
}

GameObject& Instantiate(World& world, const Template& tmpl, GameObject* parent) {
  return Build(world, tmpl, parent, std::nullopt);
}

GameObject& Instantiate(World& world, const Template& tmpl, Vec3 position, Quat rotation,
                        GameObject* parent) {
  return Build(world, tmpl, parent, Pose{position, rotation});
}

}  // namespace engine
