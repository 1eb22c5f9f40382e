// What the 3D view draws of each component: the same answer as the casts, for the component types
// themselves, for types derived from them and for a type met again.
#include "app/desktop/component_kinds.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/media/environment.h"
#include "engine/media/light.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/trail_renderer.h"
#include "engine/ui/canvas.h"

namespace app::desktop {
namespace {

class Unseen final : public engine::Component {};

TEST(ComponentKindsTest, EachDrawnComponentIsKnownByItsTypeAndAnythingElseIsOther) {
  engine::World world;
  engine::GameObject& object = world.CreateObject("Things");
  const struct {
    engine::Component* component;
    ComponentKind kind;
  } cases[] = {
      {&object.AddComponent<engine::MeshRenderer>(), ComponentKind::Mesh},
      {&object.AddComponent<engine::ParticleSystem>(), ComponentKind::Particles},
      {&object.AddComponent<engine::TrailRenderer>(), ComponentKind::Trail},
      {&object.AddComponent<engine::Light>(), ComponentKind::Light},
      {&object.AddComponent<engine::Environment>(), ComponentKind::Environment},
      {&object.AddComponent<engine::Camera>(), ComponentKind::Camera},
      {&object.AddComponent<engine::Canvas>(), ComponentKind::Canvas},
      {&object.AddComponent<Unseen>(), ComponentKind::Other},
  };
  ComponentKinds kinds;
  // Twice: the second round answers from the table.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) {
      EXPECT_EQ(kinds.Of(*c.component), c.kind) << "round " << round << ", case " << &c - cases;
      EXPECT_EQ(ComponentKinds::ByCasting(*c.component), c.kind);
    }
  // Another object's component of a known type gets the same answer.
  engine::GameObject& other = world.CreateObject("Other");
  EXPECT_EQ(kinds.Of(other.AddComponent<engine::MeshRenderer>()), ComponentKind::Mesh);
  EXPECT_EQ(kinds.Of(other.AddComponent<Unseen>()), ComponentKind::Other);
}

}  // namespace
}  // namespace app::desktop
