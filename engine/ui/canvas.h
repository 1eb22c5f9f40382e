#pragma once
// The root of a UI tree, and the group switch that can make a whole branch ignore the finger.
//
// A screen-space canvas covers the whole reference screen (1080×1920, whatever the window) and draws
// over the 3D view; canvases draw and take touches in `sortingOrder`, higher on top. A canvas inside
// another canvas shares its parent's order unless it sets `overrideSorting`. A world-space canvas
// (`worldSpace`, or `renderMode` 2) is placed in the 3D world by its object's transform — the kill
// popup's floating text — and never takes touches. Disabling a canvas hides everything below it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;  // a nested canvas: use its own sortingOrder
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  bool worldSpace = false;

  bool isWorldSpace() const { return worldSpace || renderMode == RenderMode::WorldSpace; }
  // The canvas that holds this one, if any.
  Canvas* parentCanvas() const;
  bool isRootCanvas() const { return parentCanvas() == nullptr; }
  // The order it draws and takes touches in (a nested canvas without overrideSorting: its root's).
  int effectiveSortingOrder() const;

  static void Reflect(TypeBuilder<Canvas>& t);
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;             // multiplies the alpha of everything below (drawing only)
  bool interactable = true;    // false: the controls below refuse presses
  bool blocksRaycasts = true;  // false: the finger goes through everything below

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};

// Whether every CanvasGroup above `object` (itself included) lets its controls be used / be touched.
bool GroupsAllowInteraction(const GameObject& object);
bool GroupsBlockRaycasts(const GameObject& object);

}  // namespace engine
