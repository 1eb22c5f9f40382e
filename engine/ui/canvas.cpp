/*
 * Answers questions about a UI tree by walking up from an object: which canvas encloses another,
 * which sorting order applies to it, and whether the groups above an object permit presses or
 * touches. Each call reads the live hierarchy, so these answers need no refresh after an object
 * changes parent. The Reflect functions register the fields by name.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_reflect.h"

namespace engine {

Canvas* Canvas::parentCanvas() const {
  // The search starts at the parent object so that it cannot return this canvas itself.
  GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponentInParent<Canvas>() : nullptr;
}

int Canvas::effectiveSortingOrder() const {
  const Canvas* c = this;
  // A nested canvas with order 9 and no overrideSorting, under a root with order 5, yields 5.
  while (!c->overrideSorting) {
    const Canvas* up = c->parentCanvas();
    if (up == nullptr) break;
    c = up;
  }
  return c->sortingOrder;
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("renderMode", &Canvas::renderMode)
      .Field("worldSpace", &Canvas::worldSpace);
  ui_detail::ReflectEnabled(t);
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  ui_detail::ReflectEnabled(t);
}

namespace {
template <typename Pred>
bool EveryGroupAllows(const GameObject& object, Pred allows) {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      // A disabled group has no say.
      if (group && group->enabled() && !allows(*group)) return false;
    }
  }
  return true;
}
}  // namespace

bool GroupsAllowInteraction(const GameObject& object) {
  return EveryGroupAllows(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool GroupsBlockRaycasts(const GameObject& object) {
  return EveryGroupAllows(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine
