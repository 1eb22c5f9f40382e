/*
 * Finds the top-most touchable element under a point, then climbs from it to the control and
 * scroll view that receive the press and the drag. Visit descends depth-first from each root; each
 * level gets its own copy of Branch, while one Walk is shared by the whole descent and holds the
 * best candidate so far. IsShown is a separate upward check that ignores position.
 */
#include "engine/ui/hit_test.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

struct Walk {
  Vec2 point;
  GameObject* best = nullptr;
  int bestOrder = 0;
};

// Passed by value, so a change made for one subtree does not leak into its siblings.
struct Branch {
  int sortingOrder = 0;
  bool blocks = true;  // no CanvasGroup above lets touches through
};

bool TakesTouches(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    // A control that refuses presses does not take the touch here, but an enabled raycast graphic
    // on the same object still does, and the press is then swallowed.
    if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->IsInteractable()) return true;
    if (dynamic_cast<const ScrollRect*>(c.get())) return true;
  }
  return false;
}

void Visit(GameObject& o, const UiFrame& parentFrame, Branch branch, Walk& walk) {
  if (!o.activeInHierarchy()) return;
  const UiFrame frame = ChildFrame(parentFrame, o);
  const Canvas* canvas = o.GetComponent<Canvas>();
  const bool rootCanvas = canvas && !parentFrame.inCanvas;
  if (canvas) {
    // Returning here skips the whole subtree, nested canvases included.
    if (!canvas->enabled() || canvas->isWorldSpace()) return;
    if (rootCanvas || canvas->overrideSorting) branch.sortingOrder = canvas->sortingOrder;
  }
  for (const auto& c : o.components()) {
    auto* group = dynamic_cast<const CanvasGroup*>(c.get());
    // Nothing sets this back to true further down, so a deeper group cannot undo it.
    if (group && group->enabled() && !group->blocksRaycasts) branch.blocks = false;
  }
  if (frame.inCanvas && branch.blocks && (rootCanvas || o.GetComponent<RectTransform>()) &&
      frame.ScreenRect().Contains(walk.point) && TakesTouches(o)) {
    // Visited in drawing order: at an equal sorting order, the later one is on top.
    if (walk.best == nullptr || branch.sortingOrder >= walk.bestOrder) {
      // Hits visited with orders 5, 0 and 5 leave the third as best: the 0 is refused and the
      // equal 5 takes over.
      walk.best = &o;
      walk.bestOrder = branch.sortingOrder;
    }
  }
  // Children are visited even when the point misses this object, since they may reach outside its
  // rectangle.
  for (std::size_t i = 0; i < o.childCount(); ++i) Visit(*o.Child(i), frame, branch, walk);
}

}  // namespace

namespace {
// A finger-down frame asks the touch test: the list of roots keeps its storage from one touch to the
// next.
std::vector<GameObject*>& RootsScratch() {
  thread_local std::vector<GameObject*> roots;
  return roots;
}
}  // namespace

void PrepareUiHitTest(const World& world) {
  std::vector<GameObject*>& roots = RootsScratch();
  // With 100 objects and too little room this reserves 200, so the next reservation comes only
  // once the world holds more than 200.
  if (roots.capacity() < world.ObjectCount()) roots.reserve(world.ObjectCount() * 2);
}

UiHit RaycastUi(const World& world, Vec2 point) {
  Walk walk{point};
  std::vector<GameObject*>& roots = RootsScratch();
  world.Roots(roots);
  for (GameObject* root : roots) Visit(*root, ScreenFrame(), Branch{}, walk);
  UiHit hit;
  hit.element = walk.best;
  if (hit.element == nullptr) return hit;
  bool controlFound = false;
  for (GameObject* o = hit.element; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->enabled()) continue;
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !controlFound) {
        // The nearest enabled control ends the search even when it is not interactable; otherwise
        // its press would pass to a control further up.
        controlFound = true;
        if (s->IsInteractable()) hit.control = s;
      }
      if (auto* scroll = dynamic_cast<ScrollRect*>(c.get()); scroll && hit.scrollRect == nullptr)
        hit.scrollRect = scroll;
    }
    if (controlFound && hit.scrollRect) break;
  }
  return hit;
}

GameObject* FindControlAt(const World& world, Vec2 point) {
  const UiHit hit = RaycastUi(world, point);
  return hit.control ? &hit.control->gameObject() : nullptr;
}

bool IsShown(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  bool underCanvas = false;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
        // The climb goes on to the root instead of stopping at the nearest canvas, because a
        // disabled outer one hides the object too.
        if (!canvas->enabled()) return false;
        underCanvas = true;
      }
    }
  }
  return underCanvas;
}

}  // namespace engine
