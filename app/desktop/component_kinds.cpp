/*
 * Sorts components by what the view draws of them, keeping one answer per runtime type in a hash
 * table. Of starts at a slot picked from the type_info's address and walks on until it meets the
 * type or an empty slot. ByCasting supplies the answer the first time, and Of stores it there.
 */
#include "app/desktop/component_kinds.h"

#include <cstdint>

#include "engine/core/component.h"
#include "engine/media/camera.h"
#include "engine/media/environment.h"
#include "engine/media/light.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/trail_renderer.h"
#include "engine/ui/canvas.h"

namespace app::desktop {

// The first cast that succeeds decides, so a class derived from a listed one gets its base's kind.
ComponentKind ComponentKinds::ByCasting(const engine::Component& c) {
  if (dynamic_cast<const engine::MeshRenderer*>(&c) != nullptr) return ComponentKind::Mesh;
  if (dynamic_cast<const engine::ParticleSystem*>(&c) != nullptr) return ComponentKind::Particles;
  if (dynamic_cast<const engine::TrailRenderer*>(&c) != nullptr) return ComponentKind::Trail;
  if (dynamic_cast<const engine::Light*>(&c) != nullptr) return ComponentKind::Light;
  if (dynamic_cast<const engine::Environment*>(&c) != nullptr) return ComponentKind::Environment;
  if (dynamic_cast<const engine::Camera*>(&c) != nullptr) return ComponentKind::Camera;
  if (dynamic_cast<const engine::Canvas*>(&c) != nullptr) return ComponentKind::Canvas;
  return ComponentKind::Other;
}

ComponentKind ComponentKinds::Of(const engine::Component& component) {
  const std::type_info* type = &typeid(component);
  // Open addressing on the type_info's address; a type is met again on the very next component.
  std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
    Slot& slot = slots_[at];
    if (slot.type == type) return slot.kind;
    // Entries are never removed, so an empty slot proves the type is not further along.
    if (slot.type == nullptr) {
      slot.type = type;
      slot.kind = ByCasting(component);
      return slot.kind;
    }
  }
  // Reached when all slots hold other types: the answer is worked out anew on each call.
  return ByCasting(component);
}

}  // namespace app::desktop
