/*
 * Turns swipes and direct page requests into a target position for the scroll view on the same
 * object. Awake computes one normalized position per page; DragEnd or the ScrollTo calls then pick
 * currentScreenIndex, copy that page's position into targetH and recolor the dots. LerpH is the
 * switch between the two phases: while it is true Update moves the view toward targetH, and while
 * it is false the view is left alone. The index is clamped to the page range before it is used to
 * look up a position.
 */
#include "game/screens/scroll_rect_snap.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "game/shops/gun_canvas.h"

namespace Torvex {

void ScrollRectSnap::Awake() {
  scroll = GetComponent<engine::ScrollRect>();
  BuildPoints();
  ColorCircles();
}

void ScrollRectSnap::BuildPoints() {
  // Fewer than two pages (a template fault) is a single page at the start, never a division by zero.
  const int pages = std::max(screens, 1);
  // The pages divide the range 0 to 1 evenly: with 5 pages the step is 1 / 4 = 0.25 and the points
  // are 0, 0.25, 0.5, 0.75 and 1.
  stepSize = pages > 1 ? 1.0f / static_cast<float>(pages - 1) : 0.0f;
  // At least one entry is always made, so code that has called this may read points[0] and clamp
  // to size - 1.
  points.assign(static_cast<std::size_t>(pages), 0.0f);
  for (int i = 0; i < pages; ++i) points[static_cast<std::size_t>(i)] = stepSize * static_cast<float>(i);
}

void ScrollRectSnap::ColorCircles() {
  for (std::size_t i = 0; i < circles.size(); ++i) {
    // Empty dot references are skipped, and a list shorter or longer than the page count is
    // harmless: extra dots just stay unselected.
    if (engine::Image* dot = circles[i].Get()) {
      dot->color = static_cast<int>(i) == currentScreenIndex ? selectedScreenColor : unselectedScreenColor;
    }
  }
}

engine::Vec2 ScrollRectSnap::PointerPosition() const {
  const auto* input = world().GetModule<engine::Input>();
  // With no input module both ends of a drag read the same default position, so the swipe has
  // length 0 and the view returns to the current page.
  return input != nullptr ? input->mousePosition() : engine::Vec2{};
}

void ScrollRectSnap::DragBegin() {
  if (disabled) return;
  dragBeginPos = PointerPosition();
}

void ScrollRectSnap::OnDrag() {
  if (disabled) return;
  LerpH = false;  // the finger moves the view freely
}

void ScrollRectSnap::DragEnd() {
  if (disabled) return;
  // Set for short swipes too, since OnDrag stopped the glide and the view must still settle on a
  // page.
  LerpH = true;
  dragEndPos = PointerPosition();
  if (points.empty()) BuildPoints();
  const int lastPage = static_cast<int>(points.size()) - 1;
  // The distance counts both axes, but only a swipe to the left goes forward: any other long swipe,
  // a vertical one included, goes back.
  const bool longEnough = (dragEndPos - dragBeginPos).Length() > dragThreshold;
  // With the threshold at 50, a drag from x = 300 to x = 200 is 100 long and goes one page
  // forward; from 300 to 260 is only 40 and stays. A swipe moves one page at most, however long it
  // is.
  if (longEnough && dragEndPos.x < dragBeginPos.x) {
    if (currentScreenIndex < lastPage) ++currentScreenIndex;
  } else if (longEnough) {
    if (currentScreenIndex > 0) --currentScreenIndex;
  }
  currentScreenIndex = std::clamp(currentScreenIndex, 0, lastPage);
  targetH = points[static_cast<std::size_t>(currentScreenIndex)];
  ColorCircles();
  // Raised last, so listeners already see the new page index, target and dots. It is raised even
  // when the page did not change.
  onScrollEnd.Invoke();
}

void ScrollRectSnap::Update() {
  if (!LerpH || !scroll) return;
  // The share of the remaining distance covered this frame. For example, snapForce 100, elasticity
  // 0.1 and a frame of 0.02 s give 0.2, so the glide starts fast and slows as it nears the page.
  const float factor = snapForce * scroll->elasticity * time().deltaTime;
  const float position = engine::Lerp(scroll->horizontalNormalizedPosition(), targetH, factor);
  scroll->SetHorizontalNormalizedPosition(position);
  // Ends the glide on arrival; otherwise the position would be written again every frame.
  if (engine::Approximately(position, targetH)) LerpH = false;
}

void ScrollRectSnap::ScrollTo(int indexNum) {
  // Covers a call that comes before Awake has built the points; without them the upper clamp bound
  // would be -1.
  if (points.empty()) BuildPoints();
  currentScreenIndex = std::clamp(indexNum, 0, static_cast<int>(points.size()) - 1);
  UpdateScrollPosition();
}

void ScrollRectSnap::ScrollToInstant(int indexNum) {
  if (points.empty()) BuildPoints();
  currentScreenIndex = std::clamp(indexNum, 0, static_cast<int>(points.size()) - 1);
  UpdateScrollPositionInstant();
}

void ScrollRectSnap::UpdateScrollPosition() {
  if (points.empty()) BuildPoints();
  currentScreenIndex = std::clamp(currentScreenIndex, 0, static_cast<int>(points.size()) - 1);
  targetH = points[static_cast<std::size_t>(currentScreenIndex)];
  LerpH = true;
  // The dots show the page shown, however it was reached: a swipe, the armory's buttons, its opening.
  ColorCircles();
}

void ScrollRectSnap::UpdateScrollPositionInstant() {
  UpdateScrollPosition();
  // UpdateScrollPosition has just started a glide, so it is cancelled after that call and the view
  // is put on the target directly.
  LerpH = false;
  if (scroll) scroll->SetHorizontalNormalizedPosition(targetH);
}

void ScrollRectSnap::UpdateGunDisplayIndex() {
  if (disabled) return;
  if (GunCanvas::instance) GunCanvas::instance->UpdateGunDisplayIndex(currentScreenIndex);
}

void ScrollRectSnap::Reflect(engine::TypeBuilder<ScrollRectSnap>& t) {
  t.Field("screens", &ScrollRectSnap::screens)
      .Field("snapForce", &ScrollRectSnap::snapForce)
      .Field("circles", &ScrollRectSnap::circles)
      .Field("selectedScreenColor", &ScrollRectSnap::selectedScreenColor)
      .Field("unselectedScreenColor", &ScrollRectSnap::unselectedScreenColor)
      .Field("dragThreshold", &ScrollRectSnap::dragThreshold)
      .Field("disabled", &ScrollRectSnap::disabled)
      .Field("onScrollEnd", &ScrollRectSnap::onScrollEnd)
      .State("scroll", &ScrollRectSnap::scroll)
      .State("points", &ScrollRectSnap::points)
      .State("stepSize", &ScrollRectSnap::stepSize)
      .State("LerpH", &ScrollRectSnap::LerpH)
      .State("targetH", &ScrollRectSnap::targetH)
      .State("currentScreenIndex", &ScrollRectSnap::currentScreenIndex)
      .State("dragBeginPos", &ScrollRectSnap::dragBeginPos)
      .State("dragEndPos", &ScrollRectSnap::dragEndPos)
      .Operation("DragBegin", &ScrollRectSnap::DragBegin)
      .Operation("OnDrag", &ScrollRectSnap::OnDrag)
      .Operation("DragEnd", &ScrollRectSnap::DragEnd)
      .Operation("ScrollTo", &ScrollRectSnap::ScrollTo)
      .Operation("ScrollToInstant", &ScrollRectSnap::ScrollToInstant)
      .Operation("UpdateScrollPosition", &ScrollRectSnap::UpdateScrollPosition)
      .Operation("UpdateScrollPositionInstant", &ScrollRectSnap::UpdateScrollPositionInstant)
      .Operation("UpdateGunDisplayIndex", &ScrollRectSnap::UpdateGunDisplayIndex);
}

}  // namespace Torvex
