#pragma once
// Creates the effects, popups and shots of the level world from their templates. A missing template
// creates nothing; a broken one is logged with the object and field that name it and creates nothing,
// so a death or a shot never stops half-way.
#include <cstddef>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/template.h"

namespace Torvex {

engine::GameObject* Spawn(const engine::Component& owner, const char* field,
                          const std::shared_ptr<const engine::Template>& tmpl, engine::Vec3 position,
                          engine::Quat rotation = engine::Quat::Identity());

// Like Spawn, from the world's EffectPool: a copy prepared with the level when one is free.
engine::GameObject* SpawnPooled(const engine::Component& owner, const char* field,
                                const std::shared_ptr<const engine::Template>& tmpl, engine::Vec3 position,
                                engine::Quat rotation = engine::Quat::Identity());
// Prepares `copies` pooled copies of `tmpl` (errors as Spawn's).
void PreparePooled(const engine::Component& owner, const char* field,
                   const std::shared_ptr<const engine::Template>& tmpl, std::size_t copies);

// Where a marker stands, or the owner's own position when the marker is absent.
engine::Vec3 MarkerPosition(const engine::Component& owner, const engine::Ref<engine::GameObject>& marker);

}  // namespace Torvex
