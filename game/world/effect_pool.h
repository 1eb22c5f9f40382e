#pragma once
// The effects and popups a death creates (blood or sparks, the kill popup), made with the level and
// taken from here at the death instead of being built then: a kill frame builds nothing.
//
// A copy is free again once it is switched off (a popup switches itself off when it has faded, or
// when the kill-cam begins; an effect with a LifeTime when its time is up) or once every particle
// system on it has died out. A copy wakes when it is first taken: preparing plays no sound. When every copy
// of a template is busy, Take builds one more and keeps it. Taking a copy records a "spawn" in the trace, as
// building one does; preparing copies records nothing. Copies belong to the level: a new level starts without
// them.
//
// An enemy's shot is taken once (Use::Once): it flies, is hit and hidden, and stays as it is for the
// kill-cam, so it is never free again. Each shooting enemy prepares its own.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world_module.h"
#include "engine/media/particle_system.h"
#include "engine/scene/template.h"

namespace Torvex {

class EffectPool final : public engine::WorldModule {
 public:
  enum class Use {
    Again,  // free again once done: effects, popups
    Once,   // kept as it became for the rest of the level: an enemy's shot
  };

  // The world's pool, added on first use.
  static EffectPool& Of(engine::World& world);

  // Builds switched-off copies of `tmpl` until `copies` of it are kept. Throws what building throws.
  void Prepare(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl, std::size_t copies);
  // Builds one more switched-off copy of `tmpl`, to be taken once. Throws what building throws.
  void PrepareOneMore(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl);
  // A copy of `tmpl` at the pose, switched on and playing from its beginning: a free copy prepared for
  // that use, else a new one. Throws what building throws.
  engine::GameObject& Take(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl,
                           engine::Vec3 position, engine::Quat rotation, Use use = Use::Again);

  // Copies kept of `tmpl` for that use, busy or free.
  std::size_t copiesOf(const engine::Template& tmpl, Use use = Use::Again) const;

 private:
  struct Copy {
    const engine::Template* tmpl = nullptr;
    engine::Ref<engine::GameObject> object;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    bool taken = false;  // taken at least once: its one-off sound must be played again
    Use use = Use::Again;
  };
  Copy& Build(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl, Use use);
  static bool Free(const Copy& copy);

  engine::Ref<engine::GameObject> holder_;  // switched off: copies are built under it
  std::vector<Copy> copies_;
  std::vector<engine::ParticleSystem*> found_;
};

}  // namespace Torvex
