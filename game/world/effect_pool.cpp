#include "game/world/effect_pool.h"

#include <algorithm>

#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "game/flow/sound_cue.h"
#include "game/world/kill_popup.h"
#include "game/world/life_times.h"

// Copies built for the pool are no spawns of the game: the trace hears of them when they are taken
// (engine::trace::HeldBack while they are built).
namespace Torvex {

EffectPool& EffectPool::Of(engine::World& world) {
  if (auto* existing = world.GetModule<EffectPool>()) return *existing;
  return world.AddModule(std::make_unique<EffectPool>());
}

std::size_t EffectPool::copiesOf(const engine::Template& tmpl, Use use) const {
  return static_cast<std::size_t>(std::count_if(copies_.begin(), copies_.end(), [&](const Copy& c) {
    return c.tmpl == &tmpl && c.use == use && c.object;
  }));
}

void EffectPool::Prepare(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl,
                         std::size_t copies) {
  if (!tmpl) return;
  std::erase_if(copies_, [](const Copy& c) { return !c.object; });
  const engine::trace::HeldBack quiet;
  for (std::size_t kept = copiesOf(*tmpl); kept < copies; ++kept) Build(world, tmpl, Use::Again);
}

void EffectPool::PrepareOneMore(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl) {
  if (!tmpl) return;
  std::erase_if(copies_, [](const Copy& c) { return !c.object; });
  const engine::trace::HeldBack quiet;
  Build(world, tmpl, Use::Once);
}

// Built under a switched-off holder, so that nothing of the copy wakes (no sound, no timer) before
// it is first taken; then moved out of it, switched off itself.
EffectPool::Copy& EffectPool::Build(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl,
                                    Use use) {
  if (!holder_) {
    holder_ = &world.CreateObject("EffectPool");
    holder_->SetActive(false);
  }
  engine::GameObject& object = engine::Instantiate(world, *tmpl, holder_.Get());
  object.SetActive(false);
  object.SetParent(nullptr);
  if (auto* popup = object.GetComponent<KillPopup>()) popup->returnsToPool = true;
  if (auto* life = object.GetComponent<LifeTime>()) life->returnsToPool = true;
  Copy copy;
  copy.tmpl = tmpl.get();
  copy.object = &object;
  copy.use = use;
  found_.clear();
  object.GetComponentsInChildren(found_, /*includeInactive=*/true);
  for (engine::ParticleSystem* system : found_) {
    system->Reserve();  // the first play of the copy, at a death, allocates nothing
    copy.particles.emplace_back(system);
  }
  copies_.push_back(std::move(copy));
  return copies_.back();
}

bool EffectPool::Free(const Copy& copy) {
  const engine::GameObject* object = copy.object.Get();
  if (object == nullptr || object->destroyPending()) return false;
  if (copy.use == Use::Once && copy.taken) return false;
  if (!object->activeSelf()) return true;
  if (copy.particles.empty()) return false;  // busy until it switches itself off
  return std::none_of(copy.particles.begin(), copy.particles.end(), [](const auto& system) {
    return system && system->isActiveAndEnabled() && system->IsAlive();
  });
}

engine::GameObject& EffectPool::Take(engine::World& world,
                                     const std::shared_ptr<const engine::Template>& tmpl,
                                     engine::Vec3 position, engine::Quat rotation, Use use) {
  auto it = std::find_if(copies_.begin(), copies_.end(),
                         [&](const Copy& c) { return c.tmpl == tmpl.get() && c.use == use && Free(c); });
  Copy* copy = nullptr;
  if (it != copies_.end()) {
    copy = &*it;
  } else {
    const engine::trace::HeldBack quiet;
    copy = &Build(world, tmpl, use);
  }
  engine::GameObject& object = *copy->object;
  // Switched off and on again, so that every part starts from its beginning (its timers too).
  if (object.activeSelf()) object.SetActive(false);
  object.transform().SetPositionAndRotation(position, rotation);
  object.SetActive(true);
  if (copy->taken) {
    if (auto* cue = object.GetComponent<SoundCue>()) cue->Play();
  }
  copy->taken = true;
  if (engine::trace::Enabled())
    engine::trace::Emit("spawn", {{"template", tmpl->path}, {"object", object.name()}});
  return object;
}

}  // namespace Torvex
