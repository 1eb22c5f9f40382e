#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, in the order the world calls the hooks (World::Step keeps this order in one place):
//   Awake        once, when the component is created on an object that is active in the hierarchy,
//                or else when its object first becomes active (an object created inactive wakes late).
//                Within a scene load or template instantiation, after every field of every object
//                of the batch has been bound, so references may be followed.
//   OnEnable     after Awake, and each time the component becomes enabled and active again.
//   Start        once, at the beginning of the first frame after it was first enabled and active,
//                before any FixedUpdate or Update of that frame.
//   FixedUpdate  at every fixed step (cadence follows scaled time), before physics runs.
//   OnTriggerEnter  after a physics step, once per beginning of a trigger overlap.
//   Update       every frame, after input.
//   LateUpdate   every frame, after Update and the timed sequences.
//   OnDisable    when disabled, when its object is deactivated, and before OnDestroy.
//   OnDestroy    once, when the component or its object is removed (at the end of the frame), if it
//                was ever awake.
// Deactivating an object stops the timed sequences of every component below it; removing a
// component stops its sequences too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
class TypeInfo;
struct Time;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const Time& time() const;
  const TypeInfo* type() const { return type_; }
  // Its type's place in the registry (TypeInfo::index), kNoTypeIndex for an unregistered type.
  static constexpr std::uint32_t kNoTypeIndex = 0xFFFFFFFFu;
  std::uint32_t typeIndex() const { return typeIndex_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool awake() const { return awake_; }
  bool started() const { return started_; }
  bool destroyPending() const { return destroyPending_; }
  bool destroyed() const { return destroyed_; }  // taken down, waiting to be freed

  // What `inspect` shows for a field referring to this component (default: its object's active flag).
  virtual nlohmann::json InspectValue() const;

  // Timed sequences owned by this component.
  SequenceHandle StartSequence(Sequence sequence);
  SequenceHandle StartSequence(std::string_view name, Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopSequence(std::string_view name);
  void StopAllSequences();
  bool IsRunning(SequenceHandle handle) const;

  // Lookups relative to this component's object.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A type without these is passed by from the first frame it would have had them.
  virtual void FixedUpdate();
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;

  GameObject* object_ = nullptr;  // the owner; a component never outlives it
  const TypeInfo* type_ = nullptr;
  std::uint32_t typeIndex_ = kNoTypeIndex;
  std::size_t updateSlot_ = 0;
  std::uint64_t order_ = 0;  // its place in creation order, which the frame calls follow
  // The frame calls (World::kLacks* bits) its type was found not to have; the world's call lists it
  // stands in; and the calls counted for it in the room those lists keep.
  std::uint8_t lacks_ = 0;
  std::uint8_t listed_ = 0;
  std::uint8_t counted_ = 0;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool awakeQueued_ = false;  // waiting in the world's wake queue (at most once)
  // Where it stands in the world's start and wake queues while queued, so that taking it down
  // clears its entry at once (a level taken down before its first frame has thousands queued).
  std::size_t startSlot_ = 0;
  std::size_t awakeSlot_ = 0;
  bool liveEnabled_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyPending_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
