#pragma once
// Creates the effects, popups and shots of the level world from their templates. A missing template
// creates nothing; a broken one is logged with the object and field that name it and creates nothing,
// so a death or a shot never stops half-way.
#include <cstddef>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/template.h"
#include "game/world/effect_pool.h"

namespace Torvex {

engine::GameObject* Spawn(const engine::Component& owner, const char* field,
                          const std::shared_ptr<const engine::Template>& tmpl, engine::Vec3 position,
                          engine::Quat rotation = engine::Quat::Identity());

// Like Spawn, from the world's EffectPool: a copy prepared with the level when one is free.
// `use` Once: a copy prepared by PrepareOwnPooled, kept as it becomes (an enemy's shot).
engine::GameObject* SpawnPooled(const engine::Component& owner, const char* field,
                                const std::shared_ptr<const engine::Template>& tmpl, engine::Vec3 position,
                                engine::Quat rotation = engine::Quat::Identity(),
                                EffectPool::Use use = EffectPool::Use::Again);
// Prepares `copies` pooled copies of `tmpl` (errors as Spawn's).
void PreparePooled(const engine::Component& owner, const char* field,
                   const std::shared_ptr<const engine::Template>& tmpl, std::size_t copies);
// Prepares one more copy of `tmpl`, taken once: what each owner fires once (errors as Spawn's).
void PrepareOwnPooled(const engine::Component& owner, const char* field,
                      const std::shared_ptr<const engine::Template>& tmpl);

// Where a marker stands, or the owner's own position when the marker is absent.
engine::Vec3 MarkerPosition(const engine::Component& owner, const engine::Ref<engine::GameObject>& marker);

}  // namespace Torvex
