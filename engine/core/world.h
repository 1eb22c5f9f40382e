#pragma once
// The world: every scene object, the clock, the timed sequences and the platform modules.
//
// One frame (World::Step), in this order and nowhere else:
//   1. clock: real and scaled frame time          5. Update
//   2. Start of components enabled since last frame 6. timed sequences (frame, seconds, conditions)
//   3. fixed steps: FixedUpdate, then modules       7. LateUpdate, modules' LateFrame and Render
//      (physics and trigger contacts)              8. end-of-frame sequences
//   4. modules' Input                               9. deferred removals, then modules' FrameEnd
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/frame_call_list.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence_scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world_module.h"

namespace engine {

inline constexpr int kPersistentScene = -1;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the front-end is driving (the most recently created one that is still alive).
  static World* Current();

  // --- objects ---
  GameObject& CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
  // Removal at the end of the frame, or `delaySeconds` of scaled time later.
  void Destroy(GameObject& object, float delaySeconds = 0);
  void Destroy(Component& component, float delaySeconds = 0);
  // At once, with OnDisable/OnDestroy: for scene unloads and teardown, never from a hook of the
  // object itself.
  void DestroyImmediate(GameObject& object);
  // The same for many objects at once (a whole build taken down), in the order given.
  void DestroyImmediate(const std::vector<GameObject*>& objects);
  std::size_t ObjectCount() const { return objects_.size(); }
  std::vector<GameObject*> Roots() const;
  // The same into a caller's list (cleared first), for per-frame readers that keep their storage.
  void Roots(std::vector<GameObject*>& out) const;

  // Awake/OnEnable of everything created inside a batch wait until the outermost batch closes, so a
  // scene or template is fully built and bound before its components wake.
  class Batch {
   public:
    explicit Batch(World& world) : world_(world) { ++world_.batchDepth_; }
    ~Batch() { world_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    World& world_;
  };

  // --- lookups ---
  template <typename T>
  T* Find(bool includeInactive = false) const {
    for (Component* c : behaviours_) {
      if (c == nullptr || c->destroyed_) continue;
      if (!includeInactive && !c->object_->activeInHierarchy()) continue;
      if (auto* typed = ComponentCast<T>(c)) return typed;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    FindAll(out, includeInactive);
    return out;
  }
  // The same into a list the caller keeps (cleared first), whose room is reused.
  template <typename T>
  void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    for (Component* c : behaviours_) {
      if (c == nullptr || c->destroyed_) continue;
      if (!includeInactive && !c->object_->activeInHierarchy()) continue;
      if (auto* typed = ComponentCast<T>(c)) out.push_back(typed);
    }
  }
  // "Root/Child/Leaf" from a root, or a bare name searched among all objects. Active objects only
  // unless `includeInactive`.
  GameObject* FindObject(std::string_view path, bool includeInactive = false) const;

  // Calls OnTriggerEnter(other) on every enabled component of `target` (physics delivers contacts
  // through this, after its step).
  void SendTriggerEnter(GameObject& target, Collider& other);

  // --- following moves ---
  // A system that follows the poses of some objects takes a watcher id and watches each object with
  // a tag of its own (an index into its lists): it then reads the objects that changed instead of all
  // of them every frame. Ids are few (GameObject::kMoveWatchers); -1 when all are taken.
  int AddMoveWatcher();
  void Watch(GameObject& object, int watcher, std::uint32_t tag);
  void Unwatch(GameObject& object, int watcher);
  // The tags of the watched objects told of since the watcher last emptied this list, each once
  // until its object's MovesHeard. The watcher calls MovesHeard on each live object it finds (the
  // tag of a removed object, or one it stopped watching, may come too) and empties the list.
  std::vector<std::uint32_t>& Moves(int watcher) { return moves_[watcher]; }

  // --- time ---
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  void SetTimeScale(float scale);
  float timeScale() const { return time_.timeScale_; }

  // --- the frame ---
  void Step(double realDeltaSeconds);
  SequenceScheduler& sequences() { return sequences_; }

  // --- modules ---
  template <typename M>
  M& AddModule(std::unique_ptr<M> module) {
    M& ref = *module;
    modules_.push_back({std::type_index(typeid(M)), std::move(module)});
    return ref;
  }
  template <typename M>
  M* GetModule() const {
    for (const auto& entry : modules_) {
      if (entry.type == std::type_index(typeid(M))) return static_cast<M*>(entry.module.get());
    }
    for (const auto& entry : modules_) {
      if (auto* m = dynamic_cast<M*>(entry.module.get())) return m;
    }
    return nullptr;
  }

  // --- scenes ---
  int activeSceneId() const { return activeScene_; }
  void SetActiveScene(int sceneId) { activeScene_ = sceneId; }
  int NewSceneId() { return nextSceneId_++; }
  // The object's root keeps itself across scene loads.
  void KeepAcrossLoads(GameObject& object);
  // Removes every root of the scene at once.
  void UnloadScene(int sceneId);

 private:
  friend class GameObject;
  friend class Component;

  void EndBatch();
  void Register(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component, bool stopSequences);
  void QueueStart(Component& component);
  void RunStarts();
  void ProcessRemovals();
  void RemoveNow(GameObject& object);
  void RemoveNow(Component& component);
  void Free(GameObject& object);
  void CompactLists();
  // The base class's empty FixedUpdate, Update or LateUpdate ran for `component`: its type has none,
  // and the frame passes it by from now on without touching it.
  void NoteLacking(Component& component, std::uint8_t call);

  static constexpr std::uint8_t kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4;
  static constexpr int kFrameCalls = 3;
  // Puts the component into the call lists its state asks for, or takes it out of them: after any
  // change of started_, liveEnabled_, destroyed_ or lacks_.
  void Relist(Component& component);
  // It is going: the room kept for it in the call lists is given back.
  void Uncount(Component& component);

  struct PendingRemoval {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
  };
  struct ModuleEntry {
    std::type_index type;
    std::unique_ptr<WorldModule> module;
  };

  Time time_;
  SequenceScheduler sequences_{time_};
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> behaviours_;  // creation order; null slots compacted after removals
  // Per frame call (FixedUpdate, Update, LateUpdate): the components it is made on. A component of
  // a type already known to lack a call (TypeInfo::lacksFrameCalls) never joins its list (a horde
  // level's first frame would otherwise call ~20000 empty ones), and one found to lack it leaves.
  FrameCallList calls_[kFrameCalls];
  std::size_t callRoom_[kFrameCalls] = {};  // components that may join each list
  std::uint64_t nextOrder_ = 1;
  std::vector<Component*> startQueue_;
  std::vector<Component*> awakeQueue_;  // waiting for the current batch to close
  std::vector<PendingRemoval> removals_;
  std::vector<std::uint32_t> moves_[GameObject::kMoveWatchers];
  std::size_t watched_[GameObject::kMoveWatchers] = {};
  int moveWatchers_ = 0;
  std::vector<ModuleEntry> modules_;
  double fixedAccumulator_ = 0;
  int batchDepth_ = 0;
  int activeScene_ = 0;
  int nextSceneId_ = 1;
  bool listsDirty_ = false;
  World* previousCurrent_ = nullptr;
};

}  // namespace engine
