/*
 * Connects a component to its world through the owner object: the clock, activation and timed
 * sequences are all reached that way. object_ is dereferenced unchecked, so it must be set before
 * these calls.
 */
#include "engine/core/component.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const Time& Component::time() const { return object_->world().time(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy() && !destroyed_; }

// Runs when a type has no override, and reports that to the world; an override that called it
// would make the same report.
void Component::FixedUpdate() { world().NoteLacking(*this, World::kLacksFixedUpdate); }
void Component::Update() { world().NoteLacking(*this, World::kLacksUpdate); }
void Component::LateUpdate() { world().NoteLacking(*this, World::kLacksLateUpdate); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A removed component keeps the new flag, but the world is not told.
  if (destroyed_) return;
  World& w = world();
  if (enabled) {
    // Before Awake, or under an inactive object, only the flag changes.
    if (awake_ && object_->activeInHierarchy()) w.Activate(*this);
  } else {
    // Disabling leaves the component's sequences running, unlike deactivating its object.
    w.Deactivate(*this, /*stopSequences=*/false);
  }
}

nlohmann::json Component::InspectValue() const { return object_->activeSelf(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
  return StartSequence(std::string_view(), std::move(sequence));
}

// A refused start returns an empty handle. enabled_ is not tested, so a disabled component can
// still start one.
SequenceHandle Component::StartSequence(std::string_view name, Sequence sequence) {
  // Like an inactive object's, a removed component's sequences never run.
  if (destroyed_ || !object_->activeInHierarchy()) return {};
  return world().sequences().Start(this, name, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { world().sequences().Stop(handle); }
void Component::StopSequence(std::string_view name) { world().sequences().Stop(this, name); }
void Component::StopAllSequences() { world().sequences().StopAll(this); }
bool Component::IsRunning(SequenceHandle handle) const { return world().sequences().IsRunning(handle); }

}  // namespace engine
