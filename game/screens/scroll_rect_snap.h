#pragma once
// Page snapping for a horizontal scroll view (the gun armory's carousels): the scroll view still does
// the free dragging; at the end of a swipe longer than `dragThreshold` pixels this glides to the next
// page (swipe to the left) or the previous one (any other direction), else back to the current page,
// and the page dots show which page is current, whichever way it was reached. The scroll view's begin-drag,
// drag and end-drag events are bound to DragBegin, OnDrag and DragEnd in the template. A disabled carousel
// ignores swipes (the armory disables it while it animates).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_call.h"

namespace Torvex {

class ScrollRectSnap : public engine::Component {
 public:
  // Raised at the end of each swipe; content may bind calls to it too.
  using ScrollHandler = engine::UiEvent<>;

  // --- level design data ---
  int screens = 2;  // pages, at least 2
  float snapForce = 100;
  std::vector<engine::Ref<engine::Image>> circles;  // one dot per page
  engine::Color selectedScreenColor = engine::Color::White();
  engine::Color unselectedScreenColor{1, 1, 1, 0.35f};
  float dragThreshold = 50;  // pixels a swipe must exceed to change page
  bool disabled = false;
  ScrollHandler onScrollEnd;

  // --- run-time state ---
  engine::Ref<engine::ScrollRect> scroll;  // the scroll view on this object
  std::vector<float> points;               // the position of each page, 0 … 1
  float stepSize = 0;
  bool LerpH = false;  // gliding to targetH
  float targetH = 0;
  int currentScreenIndex = 0;
  engine::Vec2 dragBeginPos{};
  engine::Vec2 dragEndPos{};

  // --- bound to the scroll view's drag events (they read the pointer's position) ---
  void DragBegin();
  void OnDrag();
  void DragEnd();

  // Glide to a page / jump to it; the dots follow.
  void ScrollTo(int indexNum);
  void ScrollToInstant(int indexNum);
  void UpdateScrollPosition();
  void UpdateScrollPositionInstant();
  // Tells the gun armory which page is current (unless disabled).
  void UpdateGunDisplayIndex();

  static void Reflect(engine::TypeBuilder<ScrollRectSnap>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void BuildPoints();
  void ColorCircles();
  engine::Vec2 PointerPosition() const;
};

}  // namespace Torvex
