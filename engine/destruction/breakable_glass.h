#pragma once
// A pane of glass that shatters into splinters when a collider with `breakerTag` begins touching it
// (content: {"type": "BreakableGlass", "breakerTag": "Bullet", "columns": 3, "rows": 3}). The pane is a
// box mesh sized by its object's scale; it needs a trigger collider to be touched. Shattering hides
// the pane and its collider and throws `columns` × `rows` splinters, small physics boxes in the pane's
// material, along the breaker's path; they go after `splinterLifetime` seconds of scaled time. A pane
// shatters once; `Restore()` makes it whole again.
//
//   whole → shattered (once) → whole again only through Restore()
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

class Collider;

class BreakableGlass final : public Component {
 public:
  // --- content ---
  std::string breakerTag = "Bullet";
  int columns = 3;
  int rows = 3;
  float splinterSpeed = 4;     // along the breaker's path, units per second of scaled time
  float splinterLifetime = 3;  // seconds of scaled time
  float splinterThickness = 0.05f;

  // --- state ---
  bool shattered = false;
  int splinterCount = 0;  // splinters thrown by the last shattering

  Event<> onShatter;

  // Breaks the pane as if something coming from `from` went through it; nothing once shattered.
  void Shatter(Vec3 from);
  // The pane whole again (mesh and collider back on); splinters already thrown stay until they go.
  void Restore();

  static void Reflect(TypeBuilder<BreakableGlass>& t);

 protected:
  void OnTriggerEnter(Collider& other) override;
};

void RegisterDestructionTypes();

}  // namespace engine
