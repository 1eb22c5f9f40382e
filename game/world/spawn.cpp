/*
 * Wraps object creation so that callers get a pointer or null instead of a ContentError. Spawn
 * builds a new object each time, while the pooled functions go through the EffectPool of the
 * owner's world, filled beforehand by PreparePooled or PrepareOwnPooled. The owner supplies the
 * world and, with the field name, the text of the error line. Callers must test the returned
 * pointer before using it.
 */
#include "game/world/spawn.h"

#include <string>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/instantiate.h"

namespace Torvex {

engine::GameObject* Spawn(const engine::Component& owner, const char* field,
                          const std::shared_ptr<const engine::Template>& tmpl, engine::Vec3 position,
                          engine::Quat rotation) {
  // An unset template is not an error, so nothing is logged.
  if (!tmpl) return nullptr;
  try {
    // Instantiate returns a reference; its address is handed on so that null can stand for
    // failure.
    return &engine::Instantiate(owner.world(), *tmpl, position, rotation);
  } catch (const engine::ContentError& e) {
    // Only ContentError is caught here; another kind of exception still reaches the caller.
    engine::log::Error("'" + owner.gameObject().Path() + "': field '" + field + "': template '" + tmpl->path +
                       "' could not be created: " + e.what());
    return nullptr;
  }
}

engine::GameObject* SpawnPooled(const engine::Component& owner, const char* field,
                                const std::shared_ptr<const engine::Template>& tmpl, engine::Vec3 position,
                                engine::Quat rotation, EffectPool::Use use) {
  if (!tmpl) return nullptr;
  try {
    // The template is passed as the shared pointer itself, not dereferenced as in Spawn.
    return &EffectPool::Of(owner.world()).Take(owner.world(), tmpl, position, rotation, use);
  } catch (const engine::ContentError& e) {
    engine::log::Error("'" + owner.gameObject().Path() + "': field '" + field + "': template '" + tmpl->path +
                       "' could not be created: " + e.what());
    return nullptr;
  }
}

void PreparePooled(const engine::Component& owner, const char* field,
                   const std::shared_ptr<const engine::Template>& tmpl, std::size_t copies) {
  if (!tmpl) return;
  try {
    // A failure is only logged: the caller gets no result to test.
    EffectPool::Of(owner.world()).Prepare(owner.world(), tmpl, copies);
  } catch (const engine::ContentError& e) {
    engine::log::Error("'" + owner.gameObject().Path() + "': field '" + field + "': template '" + tmpl->path +
                       "' could not be created: " + e.what());
  }
}

void PrepareOwnPooled(const engine::Component& owner, const char* field,
                      const std::shared_ptr<const engine::Template>& tmpl) {
  if (!tmpl) return;
  try {
    // Each call asks for one more copy, so three owners calling it with the same template ask for
    // three.
    EffectPool::Of(owner.world()).PrepareOneMore(owner.world(), tmpl);
  } catch (const engine::ContentError& e) {
    engine::log::Error("'" + owner.gameObject().Path() + "': field '" + field + "': template '" + tmpl->path +
                       "' could not be created: " + e.what());
  }
}

// The result is a world position in both cases, ready to pass to Spawn.
engine::Vec3 MarkerPosition(const engine::Component& owner, const engine::Ref<engine::GameObject>& marker) {
  return marker ? marker->transform().position() : owner.transform().position();
}

}  // namespace Torvex
