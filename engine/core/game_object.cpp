/*
 * Keeps an object's place in the hierarchy, its active state and its component list in step with
 * the world. Whether an object is active in the hierarchy is cached, so SetActive and SetParent
 * both end in RefreshActiveInHierarchy, which has the world switch the components and then
 * descends to the children. Every way of adding a component ends in one Attach, which registers it
 * with the world.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (GameObject* child : children_) child->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Told even when an inactive parent keeps the state in the hierarchy unchanged, since watchers
  // follow the object's own flag.
  TellWatchers();
  RefreshActiveInHierarchy();
}

// Queues this object's tag for each watcher not told since it last looked. With watchedBy_ 0b11
// and toldTo_ 0b01, untold is 0b10, so only watcher 1 gets an entry.
void GameObject::TellWatchersNow() {
  const auto untold = static_cast<std::uint8_t>(watchedBy_ & ~toldTo_);
  toldTo_ |= untold;
  for (int watcher = 0; watcher < kMoveWatchers; ++watcher) {
    if (untold & (1u << watcher)) world_.moves_[watcher].push_back(watchTags_[watcher]);
  }
}

void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // Children depend on this object only through the cached flag, so when it stays the same the
  // whole subtree can be skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // By index: a hook may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (now) {
      world_.Activate(c);
    } else {
      world_.Deactivate(c, /*stopSequences=*/true);
    }
    if (activeInHierarchy_ != now) return;  // a hook flipped us again; that call finished the job
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

// Takes one name per round: "Gun/Point" finds Gun, then Point below it. An empty path gives this
// object itself. Of siblings with the same name only the first not being destroyed is searched,
// with no return to the others.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* child : current->children_) {
      if (child->name_ == part && !child->destroyPending_) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool GameObject::IsDescendantOf(const GameObject& other) const {
  for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
    if (p == &other) return true;
  }
  return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  // Parenting to itself or to a descendant would close a loop, and the walks up and down the
  // hierarchy would never end.
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsDescendantOf(*this))) return;
  // Read before the parent changes, as the world pose depends on it.
  const Vec3 worldPosition = transform_.position();
  const Quat worldRotation = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
  } else {
    sceneId_ = world_.activeSceneId();
  }
  transform_.ParentChanged();
  if (worldPositionStays) {
    const Transform::HeldPoseWrite keep(transform_);  // the world pose stays: no move
    transform_.SetPositionAndRotation(worldPosition, worldRotation);
    const Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3::One();
    // A world scale of 6 under a parent scale of 2 gives 3 locally; under a parent scale of 0 it
    // stays 6.
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : v; };
    transform_.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                              safeDiv(worldScale.z, parentScale.z)});
  }
  RefreshActiveInHierarchy();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, const std::type_info& type) {
  Component& ref = *component;
  Attach(std::move(component), type);
  return ref;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
  Component& ref = *component;
  Attach(std::move(component), &type);
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, const std::type_info& type) {
  Attach(std::move(component), FindTypeInfo(type));
}

// The object and type are set and the component is in the list before Register, so the world sees
// it complete. A null type gets kNoTypeIndex.
void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
  component->object_ = this;
  component->type_ = type;
  component->typeIndex_ = type != nullptr ? type->index() : Component::kNoTypeIndex;
  Component& ref = *component;
  components_.emplace_back(std::move(component), ref.typeIndex_);
  ++componentsAdded_;
  world_.Register(ref);
}

}  // namespace engine
