#pragma once
// A scene object: name, tag, layer, active flag, a transform, a place in the hierarchy and its
// components. The world owns every object; references between objects are Refs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class World;
class TypeInfo;

// A component as its object holds it: owned, with its type's index beside it (Component::typeIndex),
// so that a lookup by type passes the components of other types without reading them.
struct HeldComponent : std::unique_ptr<Component> {
  HeldComponent(std::unique_ptr<Component> component, std::uint32_t type)
      : std::unique_ptr<Component>(std::move(component)), typeIndex(type) {}
  std::uint32_t typeIndex;
};

class GameObject : public Trackable {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyPending() const { return destroyPending_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* Child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // A descendant by a path of child names ("Gun/Point"); nullptr when absent.
  GameObject* FindChild(std::string_view path) const;
  // Path from the root, names joined by '/'.
  std::string Path() const;
  // Re-parents; keeps the world pose when `worldPositionStays`, else keeps the local values.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  bool IsDescendantOf(const GameObject& other) const;
  int sceneId() const { return sceneId_; }

  // Components.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), typeid(T));
    return ref;
  }
  // Adds a component made elsewhere (by type name through reflection, for content).
  Component& AddComponent(std::unique_ptr<Component> component, const std::type_info& type);
  // The same when its registered type is at hand already (content builds every component so).
  Component& AddComponent(std::unique_ptr<Component> component, const TypeInfo& type);
  // Room for `count` components or children in all, made before a build adds them one by one.
  void ReserveComponents(std::size_t count) { components_.reserve(count); }
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  const std::vector<HeldComponent>& components() const { return components_; }
  // Counts the components ever added: what was found among them stays true while it stays the same
  // (save for removals, which mark the component destroyed).
  std::uint32_t componentsAdded() const { return componentsAdded_; }

  // Following moves (World::Watch). A watcher is told once that the object moved (its world pose or
  // scale may have changed: its own move, one above it, a re-parenting), that its own active flag
  // changed or that it is being removed, and is told again only after it looked (MovesHeard).
  static constexpr int kMoveWatchers = 2;
  bool watchedBy(int watcher) const { return (watchedBy_ >> watcher) & 1u; }
  // The watcher looked: it is told of the next change. Reads the pose, since only a transform that
  // was read since its last change tells of the next one.
  void MovesHeard(int watcher) {
    toldTo_ &= static_cast<std::uint8_t>(~(1u << watcher));
    (void)transform_.position();
  }
  void TellWatchers() {
    if (watchedBy_ & ~toldTo_) TellWatchersNow();
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      auto* typed = ComponentCast<T>(c.get(), c.typeIndex);
      if (typed != nullptr && !c->destroyed_) return typed;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      auto* typed = ComponentCast<T>(c.get(), c.typeIndex);
      if (typed != nullptr && !c->destroyed_) out.push_back(typed);
    }
  }
  // Depth-first, own object first; inactive objects are skipped unless `includeInactive`.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : children_) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (GameObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // Own object first, then each parent up to the root.
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> component, const std::type_info& type);
  void Attach(std::unique_ptr<Component> component, const TypeInfo* type);
  void RefreshActiveInHierarchy();
  void TellWatchersNow();

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool everActive_ = false;
  int sceneId_ = 0;
  std::size_t worldSlot_ = 0;
  GameObject* parent_ = nullptr;       // not owned
  std::vector<GameObject*> children_;  // not owned: the world owns every object
  Transform transform_;
  std::vector<HeldComponent> components_;
  std::uint32_t componentsAdded_ = 0;
  std::uint8_t watchedBy_ = 0;  // by watcher bit
  std::uint8_t toldTo_ = 0;     // told since they last looked
  std::uint32_t watchTags_[kMoveWatchers] = {};
};

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}

}  // namespace engine
