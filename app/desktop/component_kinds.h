#pragma once
// What the 3D view draws of a component, found once per component type instead of by a chain of
// dynamic_casts for every component of every object each frame (a character has about ninety).
// Types are told apart by their std::type_info; a component's type never changes, so the answer
// for a type stands. The table is fixed in size and allocates nothing; past it, the casts answer.
#include <array>
#include <cstddef>
#include <typeinfo>

namespace engine {
class Component;
}

namespace app::desktop {

enum class ComponentKind : unsigned char {
  Other,
  Mesh,       // engine::MeshRenderer
  Particles,  // engine::ParticleSystem
  Trail,      // engine::TrailRenderer
  Light,      // engine::Light
  Environment,
  Camera,
  Canvas,
};

class ComponentKinds {
 public:
  ComponentKind Of(const engine::Component& component);

  static ComponentKind ByCasting(const engine::Component& component);

 private:
  static constexpr std::size_t kSlots = 512;  // well above the game's component types
  struct Slot {
    const std::type_info* type = nullptr;
    ComponentKind kind = ComponentKind::Other;
  };
  std::array<Slot, kSlots> slots_{};
};

}  // namespace app::desktop
