/*
 * Keeps every object and component of a world from creation to release and drives them frame by
 * frame. A component enters through Register, wakes in Activate, waits in the start queue for
 * RunStarts and is then called from the three call lists, whose membership Relist derives from its
 * flags. Removal only nulls slots in behaviours_ and objects_, so loops by index and stored slots
 * hold while hooks run; CompactLists closes the gaps afterwards. Step fixes the order of it all,
 * and hooks may create, disable or remove things at almost any point, which is why flags are set
 * before hooks and checked again after them.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/trace.h"

namespace engine {
namespace {
World* g_current = nullptr;
// A frame never runs more fixed steps than this; a long stall slows the game rather than freezing it.
constexpr int kMaxFixedStepsPerFrame = 8;

// Clears a component's entries in the wake and start queues before it is freed, so no queue is left
// holding a dangling pointer (the queues skip empty entries until they are emptied). A component
// stands in each queue at most once, at the slot it noted when queued.
void ForgetOne(std::vector<Component*>& queue, std::size_t slot, Component& c) {
  // The pointer is compared as well as the slot, because the queue may have been emptied and
  // refilled since the slot was noted.
  if (slot < queue.size() && queue[slot] == &c) queue[slot] = nullptr;
}

void ForgetQueued(Component& c, std::vector<Component*>& startQueue, std::vector<Component*>& awakeQueue,
                  bool& startQueued, bool& awakeQueued, std::size_t startSlot, std::size_t awakeSlot) {
  if (startQueued) ForgetOne(startQueue, startSlot, c);
  if (awakeQueued) ForgetOne(awakeQueue, awakeSlot, c);
  awakeQueued = false;
}
}  // namespace

World::World() : previousCurrent_(g_current) { g_current = this; }

World::~World() {
  // Sequences are tied to components, so they are dropped while those components still exist.
  sequences_.Clear();
  // Roots first, each taking its subtree, newest first: teardown mirrors creation.
  std::vector<GameObject*> roots = Roots();
  DestroyImmediate(std::vector<GameObject*>(roots.rbegin(), roots.rend()));
  // Takes whatever hooks created during the teardown above; these objects go without OnDisable or
  // OnDestroy from the world.
  objects_.clear();
  // Modules go after the objects, since Free calls ObjectRemoved on each module for every object
  // it takes down.
  modules_.clear();
  // Another world may have become current since, by being created or stepped; it then stays
  // current.
  if (g_current == this) g_current = previousCurrent_;
}

World* World::Current() { return g_current; }

// ---------------------------------------------------------------------------------------------------
// Objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  // The object's index in objects_, by which Free finds the owning pointer; CompactLists renumbers
  // it.
  ref.worldSlot_ = objects_.size();
  ref.sceneId_ = activeScene_;
  objects_.push_back(std::move(object));
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
    // A child made under an inactive parent starts inactive, so components added to it do not wake
    // yet.
    ref.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return ref;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> roots;
  Roots(roots);
  return roots;
}

void World::Roots(std::vector<GameObject*>& out) const {
  out.clear();
  for (const auto& o : objects_) {
    // Slots can be null between a removal and the next CompactLists. The result is in creation
    // order, because compaction keeps the order.
    if (o && o->parent_ == nullptr) out.push_back(o.get());
  }
}

void World::Destroy(GameObject& object, float delaySeconds) {
  if (object.destroyPending_) return;
  // Only an undelayed request marks the object, which hides it from FindObject and makes further
  // requests no-ops. A delayed one leaves it findable and open to more requests, and the earliest
  // wins: after delays of 5 and then 2 seconds it goes at 2, and the later entry finds an empty
  // Ref.
  if (delaySeconds <= 0) object.destroyPending_ = true;
  removals_.push_back({Ref<GameObject>(object), {}, time_.time + std::max(0.0f, delaySeconds)});
}

void World::Destroy(Component& component, float delaySeconds) {
  if (component.destroyPending_) return;
  if (delaySeconds <= 0) component.destroyPending_ = true;
  removals_.push_back({{}, Ref<Component>(component), time_.time + std::max(0.0f, delaySeconds)});
}

void World::DestroyImmediate(GameObject& object) {
  RemoveNow(object);
  CompactLists();
}

void World::DestroyImmediate(const std::vector<GameObject*>& objects) {
  // Turned into Refs before anything is removed: taking down one object frees its whole subtree,
  // which may hold later entries of the list.
  std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
  for (const Ref<GameObject>& ref : refs) {
    if (GameObject* o = ref.Get()) RemoveNow(*o);
  }
  CompactLists();
}

GameObject* World::FindObject(std::string_view path, bool includeInactive) const {
  const std::size_t slash = path.find('/');
  // For "A/B/C" this is "A", and FindChild gets "B/C"; without a slash it is the whole path, and
  // objects at any depth are compared.
  const std::string_view first = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || o->destroyPending_ || o->name_ != first) continue;
    if (slash != std::string_view::npos && o->parent_ != nullptr) continue;
    GameObject* found = slash == std::string_view::npos ? o.get() : o->FindChild(path.substr(slash + 1));
    // A miss or an inactive match does not end the search: another object with the same first name
    // may still lead to a result.
    if (found && (includeInactive || found->activeInHierarchy())) return found;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

void World::Register(Component& component) {
  component.updateSlot_ = behaviours_.size();
  // Unlike updateSlot_, this number never changes once given, so the call lists can keep creation
  // order by it across compactions.
  component.order_ = nextOrder_++;
  behaviours_.push_back(&component);
  component.lacks_ = component.type_ != nullptr ? component.type_->lacksFrameCalls() : 0;
  // Room in the call lists for every component that may join them, made as the level loads.
  for (int call = 0; call < kFrameCalls; ++call) {
    const auto bit = static_cast<std::uint8_t>(1u << call);
    if (component.lacks_ & bit) continue;
    // Remembers which lists were counted, so Uncount gives back exactly that room even if lacks_
    // gains bits later.
    component.counted_ |= bit;
    calls_[call].Reserve(++callRoom_[call]);
  }
  // On an inactive object the component is registered but stays asleep, without Awake, until
  // Activate is called for it.
  if (!component.object_->activeInHierarchy()) return;
  if (batchDepth_ > 0) {
    if (!component.awakeQueued_) {
      component.awakeSlot_ = awakeQueue_.size();
      awakeQueue_.push_back(&component);
    }
    component.awakeQueued_ = true;
  } else {
    Activate(component);
  }
}

void World::EndBatch() {
  // Only the outermost batch wakes anything: going from 2 to 1 returns here, going from 1 to 0
  // drains the queue. The depth is already 0 while draining, so a component added from an Awake
  // wakes at once in Register unless a new batch is open.
  if (--batchDepth_ > 0) return;
  // By index: waking components may create more.
  for (std::size_t i = 0; i < awakeQueue_.size(); ++i) {
    Component* c = awakeQueue_[i];
    if (c == nullptr) continue;
    c->awakeQueued_ = false;
    // The object may have been deactivated while the batch was open; its component then stays
    // asleep.
    if (!c->destroyed_ && c->object_->activeInHierarchy()) Activate(*c);
  }
  awakeQueue_.clear();
}

// May be called repeatedly: awake_, liveEnabled_ and started_ each guard their own step, so Awake
// runs once in a lifetime and OnEnable once per enabling. Awake does not depend on enabled_; a
// disabled component on an active object still gets it.
void World::Activate(Component& c) {
  if (c.destroyed_) return;
  // Only the first waking is put off. A component that is already awake and gets enabled inside a
  // batch has its OnEnable at once.
  if (batchDepth_ > 0 && !c.awake_) {
    if (!c.awakeQueued_) {
      c.awakeSlot_ = awakeQueue_.size();
      awakeQueue_.push_back(&c);
    }
    c.awakeQueued_ = true;
    return;
  }
  if (!c.awake_) {
    c.awake_ = true;
    c.Awake();
    // Awake may have removed the component or deactivated its object, and OnEnable must not follow
    // then.
    if (c.destroyed_ || !c.object_->activeInHierarchy()) return;
  }
  if (c.enabled_ && !c.liveEnabled_) {
    c.liveEnabled_ = true;
    Relist(c);
    c.OnEnable();
    if (!c.started_) QueueStart(c);
  }
}

void World::Deactivate(Component& c, bool stopSequences) {
  if (stopSequences) sequences_.StopAll(&c);
  if (c.liveEnabled_) {
    // Cleared before the hook, so a second Deactivate from within OnDisable does not call it
    // again.
    c.liveEnabled_ = false;
    Relist(c);
    c.OnDisable();
  }
}

void World::QueueStart(Component& c) {
  if (c.startQueued_ || c.started_) return;
  c.startQueued_ = true;
  // Noted so that ForgetQueued can blank the entry directly instead of searching the queue.
  c.startSlot_ = startQueue_.size();
  startQueue_.push_back(&c);
}

void World::RunStarts() {
  // By index: a Start may create components whose Start also belongs to this frame.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (c == nullptr) continue;
    // Cleared before the checks below, so a component skipped for being disabled can be queued
    // again by its next Activate.
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_) continue;
    if (!c->isActiveAndEnabled()) continue;  // started when it is next enabled and active
    // Set and relisted before Start runs, so the component gets its first FixedUpdate and Update
    // later in this same frame.
    c->started_ = true;
    Relist(*c);
    c->Start();
  }
  startQueue_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Removal

void World::ProcessRemovals() {
  if (removals_.empty()) return;
  // Due entries are moved out before any hook runs, since hooks may call Destroy and grow
  // removals_. Such new requests wait for the next frame's pass, even with no delay.
  std::vector<PendingRemoval> due;
  for (std::size_t i = 0; i < removals_.size();) {
    // The small tolerance absorbs rounding in the sums. At time scale 0 the clock stands still:
    // undelayed removals still go, delayed ones wait.
    if (removals_[i].due <= time_.time + 1e-9) {
      due.push_back(std::move(removals_[i]));
      removals_.erase(removals_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (PendingRemoval& removal : due) {
    if (GameObject* o = removal.object.Get()) {
      RemoveNow(*o);
    } else if (Component* c = removal.component.Get()) {
      RemoveNow(*c);
    }
  }
  CompactLists();
}

void World::RemoveNow(Component& c) {
  if (c.destroyed_) return;
  sequences_.StopAll(&c);
  if (c.liveEnabled_) {
    c.liveEnabled_ = false;
    Relist(c);
    c.OnDisable();
  }
  // Set before OnDestroy, so a removal of the same component from inside the hook returns at the
  // top.
  c.destroyed_ = true;
  Relist(c);
  // A component that never woke gets no OnDestroy.
  if (c.awake_) c.OnDestroy();
  // Stopped a second time, because OnDisable or OnDestroy may have started new sequences.
  sequences_.StopAll(&c);
  Uncount(c);
  behaviours_[c.updateSlot_] = nullptr;
  listsDirty_ = true;
  ForgetQueued(c, startQueue_, awakeQueue_, c.startQueued_, c.awakeQueued_, c.startSlot_, c.awakeSlot_);
  auto& list = c.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  // This frees the component, so every list and queue must have let go of it by now.
  if (it != list.end()) list.erase(it);
}

void World::RemoveNow(GameObject& object) {
  // Gather the subtree first: hooks may re-parent or create objects while it is taken down.
  std::vector<GameObject*> subtree{&object};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    // Breadth first, parents before children: A with children B and C, and D under B, gives A, B,
    // C, D. Walked backwards at the end, that frees D, C, B, A.
    for (GameObject* child : subtree[i]->children_) subtree.push_back(child);
  }
  // Hooks may free members of the subtree early; the Refs let the passes below skip those.
  std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
  // Marks the whole subtree before the first hook, so FindObject no longer returns any of it and
  // Destroy on it does nothing.
  for (GameObject* o : subtree) o->destroyPending_ = true;
  for (auto& ref : refs) {
    GameObject* o = ref.Get();
    if (!o) continue;
    // By index: OnDisable may add a component, growing the list.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      sequences_.StopAll(&c);
      if (c.liveEnabled_) {
        c.liveEnabled_ = false;
        Relist(c);
        c.OnDisable();
      }
    }
  }
  // A separate pass, so the whole subtree has had OnDisable before the first OnDestroy and can
  // still reach its neighbours while disabling.
  for (auto& ref : refs) {
    GameObject* o = ref.Get();
    if (!o) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      Relist(c);
      if (c.awake_) c.OnDestroy();
      sequences_.StopAll(&c);
      Uncount(c);
      behaviours_[c.updateSlot_] = nullptr;
    }
  }
  listsDirty_ = true;
  // Free leaves first, so no object outlives... nor precedes its children.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    if (GameObject* o = it->Get()) Free(*o);
  }
}

void World::Free(GameObject& object) {
  // Modules hear of it while the object and its components still exist and can be read.
  for (const auto& entry : modules_) entry.module->ObjectRemoved(*this, object);
  // Comes before the counts drop, while the room reserved for this object's tag in each watcher's
  // list still stands.
  object.TellWatchers();
  for (int watcher = 0; watcher < GameObject::kMoveWatchers; ++watcher) {
    if (object.watchedBy(watcher)) --watched_[watcher];
  }
  // Children that hooks attached late are taken down too.
  while (!object.children_.empty()) RemoveNow(*object.children_.back());
  // This also ends the loop above when a child is taken down: its own Free removes it from the
  // parent's list.
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
  for (auto& c : object.components_) {
    // Components that hooks added too late for the passes in RemoveNow are unlisted without any
    // hook calls.
    if (!c->destroyed_) {
      c->destroyed_ = true;
      Relist(*c);
      Uncount(*c);
      behaviours_[c->updateSlot_] = nullptr;
    }
    ForgetQueued(*c, startQueue_, awakeQueue_, c->startQueued_, c->awakeQueued_, c->startSlot_,
                 c->awakeSlot_);
  }
  // Read only now, because a compaction during the nested removals above may have renumbered it.
  const std::size_t slot = object.worldSlot_;
  objects_[slot].reset();
  listsDirty_ = true;
}

void World::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (behaviours_[i] == nullptr) continue;
    behaviours_[kept] = behaviours_[i];
    // For [a, null, b], b moves from slot 2 to 1 and its slot must follow, or its removal would
    // null the wrong entry. The call lists go by order_ and need no change.
    behaviours_[kept]->updateSlot_ = kept;
    ++kept;
  }
  behaviours_.resize(kept);
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o == nullptr; });
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldSlot_ = i;
}

void World::NoteLacking(Component& component, std::uint8_t call) {
  component.lacks_ |= call;
  Relist(component);
  // The type remembers it too, so components of that type registered later never join this list.
  if (component.type_ != nullptr) component.type_->NoteLacksFrameCall(call);
}

void World::Relist(Component& c) {
  const bool live = c.started_ && c.liveEnabled_ && !c.destroyed_;
  // One bit per call. With lacks_ 2 (no Update) a live component wants ~2 & 7 = 5; if listed_ was
  // 7, changed is 2 and it leaves just the Update list.
  const auto wanted = static_cast<std::uint8_t>(live ? ~c.lacks_ & ((1u << kFrameCalls) - 1) : 0);
  const auto changed = static_cast<std::uint8_t>(wanted ^ c.listed_);
  if (changed == 0) return;
  for (int call = 0; call < kFrameCalls; ++call) {
    const auto bit = static_cast<std::uint8_t>(1u << call);
    if (!(changed & bit)) continue;
    if (wanted & bit) {
      calls_[call].Join(c.order_, c);
    } else {
      calls_[call].Leave(c.order_, c);
    }
  }
  c.listed_ = wanted;
}

void World::Uncount(Component& c) {
  for (int call = 0; call < kFrameCalls; ++call) {
    if (c.counted_ & (1u << call)) --callRoom_[call];
  }
  // Makes a second Uncount harmless, so room is given back once.
  c.counted_ = 0;
}

void World::SendTriggerEnter(GameObject& target, Collider& other) {
  // By index, and re-checked each time: a handler may disable or remove components.
  for (std::size_t i = 0; i < target.components_.size(); ++i) {
    Component& c = *target.components_[i];
    if (c.liveEnabled_ && !c.destroyed_) c.OnTriggerEnter(other);
  }
}

// ---------------------------------------------------------------------------------------------------
// Following moves

int World::AddMoveWatcher() { return moveWatchers_ < GameObject::kMoveWatchers ? moveWatchers_++ : -1; }

void World::Watch(GameObject& object, int watcher, std::uint32_t tag) {
  const auto bit = static_cast<std::uint8_t>(1u << watcher);
  // Watching again with the same watcher only replaces the tag; the count rises on the first watch
  // alone.
  object.watchTags_[watcher] = tag;
  if (!(object.watchedBy_ & bit)) {
    object.watchedBy_ |= bit;
    // Each watched object is told of at most once between looks: room for all of them, made as
    // they are watched, keeps the frames from growing the list.
    std::vector<std::uint32_t>& moves = moves_[watcher];
    // Doubling keeps reallocations rare: the 5th object with room for 4 reserves max(5, 8) = 8.
    if (++watched_[watcher] > moves.capacity())
      moves.reserve(std::max(watched_[watcher], 2 * moves.capacity()));
  }
  // Forgets that the watcher was told, so the object's next move is reported under the new tag.
  object.toldTo_ &= static_cast<std::uint8_t>(~bit);
}

void World::Unwatch(GameObject& object, int watcher) {
  const auto bit = static_cast<std::uint8_t>(1u << watcher);
  // Counted down only if it was watched, so a needless Unwatch changes nothing.
  if (object.watchedBy_ & bit) --watched_[watcher];
  object.watchedBy_ &= static_cast<std::uint8_t>(~bit);
  object.toldTo_ &= static_cast<std::uint8_t>(~bit);
}

// ---------------------------------------------------------------------------------------------------
// Scenes

void World::KeepAcrossLoads(GameObject& object) {
  // The mark goes on the root because UnloadScene looks at roots alone; the whole tree around the
  // object is kept with it.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->sceneId_ = kPersistentScene;
}

void World::UnloadScene(int sceneId) {
  for (GameObject* root : Roots()) {
    // The parent is checked again, since hooks of an earlier root may have put this one under
    // another object.
    if (root->sceneId_ == sceneId && root->parent_ == nullptr) RemoveNow(*root);
  }
  CompactLists();
}

// ---------------------------------------------------------------------------------------------------
// Time and the frame

void World::SetTimeScale(float scale) {
  // Negative scales count as 0. Step reads the scale at its start, so a change made during a frame
  // takes effect in the next one.
  scale = std::max(0.0f, scale);
  if (scale == time_.timeScale_) return;
  time_.timeScale_ = scale;
  if (trace::Enabled()) trace::Emit("timescale", {{"value", scale}});
}

void World::Step(double realDeltaSeconds) {
  g_current = this;
  time_.inFrame = true;
  // 1. The clock.
  time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  time_.unscaledTime += realDeltaSeconds;
  // Only scaled time is capped. With a cap of 0.1 and scale 2, a stall of 0.5 s adds 0.5 to
  // unscaledTime but 0.2 to time.
  const float frameTime = std::min(static_cast<float>(realDeltaSeconds), time_.maximumDeltaTime);
  time_.deltaTime = frameTime * time_.timeScale_;
  time_.time += time_.deltaTime;
  // Modules are walked by index throughout, because a module's call may add another module and
  // reallocate the list.
  for (std::size_t m = 0; m < modules_.size(); ++m) modules_[m].module->FrameBegin(*this);

  // 2. Start.
  RunStarts();

  // 3. Fixed steps. Inside them, deltaTime reads as the fixed step.
  fixedAccumulator_ += time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  // With a step of 0.02 and a deltaTime of 0.05, two steps run and 0.01 carries over to the next
  // frame. The tolerance keeps rounding from pushing a step that is just due into the next frame.
  while (fixedAccumulator_ + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
    ++steps;
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    time_.deltaTime = step;
    time_.fixedTime += step;
    calls_[0].Walk([](Component& c) {
      // Checked again at the call, because an earlier component in the same walk may have disabled
      // this one.
      if (c.started_ && c.liveEnabled_ && !c.destroyed_) c.FixedUpdate();
    });
    for (std::size_t m = 0; m < modules_.size(); ++m) modules_[m].module->FixedStep(*this, step);
    time_.inFixedStep = false;
    // Restored after every step, so everything from input onwards reads the frame's own delta.
    time_.deltaTime = frameDelta;
  }
  // Drops the backlog after a stall: 0.30 owed at a step of 0.02 leaves 0.14 after eight steps,
  // cut to 0.02, so the next frame is not flooded as well.
  if (steps == kMaxFixedStepsPerFrame)
    fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(step));

  // 4. Input.
  for (std::size_t m = 0; m < modules_.size(); ++m) modules_[m].module->InputStage(*this);

  // 5. Update. Components added now wait for their Start next frame.
  calls_[1].Walk([](Component& c) {
    if (c.started_ && c.liveEnabled_ && !c.destroyed_) c.Update();
  });

  // 6. Timed sequences.
  sequences_.ResumeTimedWaits();

  // 7. Late update, modules, rendering.
  calls_[2].Walk([](Component& c) {
    if (c.started_ && c.liveEnabled_ && !c.destroyed_) c.LateUpdate();
  });
  for (std::size_t m = 0; m < modules_.size(); ++m) modules_[m].module->LateFrame(*this);
  for (std::size_t m = 0; m < modules_.size(); ++m) modules_[m].module->Render(*this);

  // 8. End of frame.
  sequences_.ResumeEndOfFrame();

  // 9. Removals, then scene switches and the like.
  ProcessRemovals();
  for (std::size_t m = 0; m < modules_.size(); ++m) modules_[m].module->FrameEnd(*this);
  // Raised last, so every hook and module call in the frame reads the same number.
  ++time_.frameCount;
  time_.inFrame = false;
}

}  // namespace engine
