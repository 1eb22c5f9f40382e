/*
 * Swaps a pane for a grid of small physics boxes on a matching touch or a direct Shatter call. The
 * pane itself is only hidden, its mesh and collider switched off, so Restore can bring it back.
 * The shattered flag gates both entry points, and the splinters are independent root objects that
 * the world removes by timer.
 */
#include "engine/destruction/breakable_glass.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

void SetWhole(GameObject& pane, bool whole) {
  // A pane without a mesh or a collider is fine; that part is skipped.
  if (auto* mesh = pane.GetComponent<MeshRenderer>()) mesh->SetEnabled(whole);
  if (auto* collider = pane.GetComponent<Collider>()) collider->SetEnabled(whole);
}

}  // namespace

void BreakableGlass::OnTriggerEnter(Collider& other) {
  if (shattered || !other.gameObject().CompareTag(breakerTag)) return;
  Shatter(other.gameObject().transform().position());
}

void BreakableGlass::Shatter(Vec3 from) {
  if (shattered) return;
  // Set before anything else, so a Shatter call from an onShatter listener does nothing.
  shattered = true;
  const auto* mesh = GetComponent<MeshRenderer>();
  SetWhole(gameObject(), false);

  // Zero or negative counts from content become 1, which also keeps the divisions below valid.
  const int cols = std::max(1, columns), rowCount = std::max(1, rows);
  const Vec3 size = transform().lossyScale();
  const Vec3 center = transform().position();
  // Splinters fly on along the breaker's path through the pane.
  Vec3 through = center - from;
  // A breaker exactly at the pane's centre gives no direction, so the pane's forward axis stands
  // in.
  through = through.SqrLength() > 0 ? through.Normalized() : transform().forward();
  const Vec3 right = transform().right(), up = transform().up();
  const Vec3 piece{size.x / static_cast<float>(cols), size.y / static_cast<float>(rowCount),
                   splinterThickness};

  // Stays open until the function returns, so onShatter listeners run before the splinters wake.
  World::Batch batch(world());
  splinterCount = 0;
  for (int r = 0; r < rowCount; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Cell centres as fractions of the width around the middle: 3 columns give -1/3, 0 and 1/3,
      // so a pane 3 wide has splinters at -1, 0 and 1.
      const float u = (static_cast<float>(c) + 0.5f) / static_cast<float>(cols) - 0.5f;
      const float v = (static_cast<float>(r) + 0.5f) / static_cast<float>(rowCount) - 0.5f;
      GameObject& splinter = world().CreateObject(gameObject().name() + " Splinter");
      splinter.transform().SetPosition(center + right * (u * size.x) + up * (v * size.y));
      splinter.transform().SetRotation(transform().rotation());
      // The splinter has no parent, so the piece's world size can serve as its local scale.
      splinter.transform().SetLocalScale(piece);
      auto& look = splinter.AddComponent<MeshRenderer>();
      look.mesh = MeshKind::Box;
      if (mesh) look.SetSharedMaterial(mesh->sharedMaterial());
      splinter.AddComponent<BoxCollider>();
      auto& body = splinter.AddComponent<Rigidbody>();
      body.SetMass(0.1f);
      // The vertical part is never negative, so scatter only lifts. At speed 4 it adds up to 1.2
      // per axis.
      const Vec3 scatter{random::Range(-1.0f, 1.0f), random::Range(0.0f, 1.0f), random::Range(-1.0f, 1.0f)};
      body.SetVelocity(through * splinterSpeed + scatter * (0.3f * splinterSpeed));
      world().Destroy(splinter, splinterLifetime);
      ++splinterCount;
    }
  }
  onShatter.Raise();
}

void BreakableGlass::Restore() {
  // Lets the pane shatter again; splinterCount keeps its last value.
  shattered = false;
  SetWhole(gameObject(), true);
}

void BreakableGlass::Reflect(TypeBuilder<BreakableGlass>& t) {
  t.Field("breakerTag", &BreakableGlass::breakerTag)
      .Field("columns", &BreakableGlass::columns)
      .Field("rows", &BreakableGlass::rows)
      .Field("splinterSpeed", &BreakableGlass::splinterSpeed)
      .Field("splinterLifetime", &BreakableGlass::splinterLifetime)
      .Field("splinterThickness", &BreakableGlass::splinterThickness)
      .State("shattered", &BreakableGlass::shattered)
      .State("splinterCount", &BreakableGlass::splinterCount)
      .Operation("Restore", &BreakableGlass::Restore);
}

void RegisterDestructionTypes() {
  // The string is the name that content gives as the component's "type".
  TypeRegistry::Get().RegisterComponent<BreakableGlass, Component>("BreakableGlass");
}

}  // namespace engine
