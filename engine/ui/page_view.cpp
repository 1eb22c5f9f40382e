/*
 * Turns drags of a scroll view into page changes and glides. The end-drag handler picks a page,
 * GoToPage clamps and stores it and starts a glide, and LateUpdate moves the scroll position
 * towards that page frame by frame. pageCount and LayOut skip the same children, inactive ones and
 * those about to be destroyed, so a page's index and its place agree. Layout is redone in each
 * LateUpdate, so added or removed pages fall into place without a call.
 */
#include "engine/ui/page_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_reflect.h"

namespace engine {
namespace {

constexpr float kSettled = 1e-4f;

}  // namespace

void PageView::Awake() {
  scroll_ = GetComponent<ScrollRect>();
  if (ScrollRect* scroll = scroll_.Get()) {
    beginDrag_ = scroll->onBeginDrag.Attach([this](Vec2 point) {
      dragStart_ = point;
      // A glide still running would pull against the finger.
      gliding_ = false;
    });
    endDrag_ = scroll->onEndDrag.Attach([this](Vec2 point) {
      const float moved = point.x - dragStart_.x;
      int page = currentPage_;
      // With a threshold of 50, a drag from x 600 to 540 moves -60 and turns to the next page; one
      // to 560 moves -40 and glides back to the current page.
      if (moved < -swipeThreshold) {
        ++page;
      } else if (moved > swipeThreshold) {
        --page;
      }
      GoToPage(page);
    });
  }
}

void PageView::OnDestroy() {
  // Both handlers capture this, so they must not outlive the component.
  beginDrag_.Disconnect();
  endDrag_.Disconnect();
}

int PageView::pageCount() const {
  const ScrollRect* scroll = scroll_.Get();
  const RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
  if (content == nullptr) return 0;
  int count = 0;
  for (const GameObject* child : content->gameObject().children()) {
    if (child->activeSelf() && !child->destroyPending()) ++count;
  }
  return count;
}

float PageView::PositionOf(int page) const {
  const int count = pageCount();
  // Maps pages onto the 0…1 scroll range: of four pages, page 1 sits at 1/3. A single page gives 0
  // and avoids dividing by zero.
  return count > 1 ? static_cast<float>(page) / static_cast<float>(count - 1) : 0.0f;
}

void PageView::SetPage(int page) {
  if (page == currentPage_) return;
  // Stored before the event fires, so a handler that calls currentPage() reads the new page.
  currentPage_ = page;
  onPageChanged.Invoke(page);
}

void PageView::GoToPage(int page, bool instant) {
  const int count = pageCount();
  // With no pages the current page becomes 0, as clamp needs a range that is not empty.
  SetPage(count > 0 ? std::clamp(page, 0, count - 1) : 0);
  LayOut();
  if (instant) {
    gliding_ = false;
    if (ScrollRect* scroll = scroll_.Get()) scroll->SetHorizontalNormalizedPosition(PositionOf(currentPage_));
  } else {
    gliding_ = true;
  }
}

void PageView::LayOut() {
  ScrollRect* scroll = scroll_.Get();
  RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
  if (content == nullptr) return;
  int index = 0;
  for (GameObject* child : content->gameObject().children()) {
    if (!child->activeSelf() || child->destroyPending()) continue;
    if (auto* rect = child->GetComponent<RectTransform>()) {
      // Anchored to the content's left edge at full height, so only x differs: at pageWidth 1000
      // the third page starts at 2000.
      rect->anchorMin = {0, 0};
      rect->anchorMax = {0, 1};
      rect->pivot = {0, 0.5f};
      rect->sizeDelta = {pageWidth, 0};
      rect->anchoredPosition = {pageWidth * static_cast<float>(index), 0};
    }
    // Counts a child without a RectTransform too, as pageCount does.
    ++index;
  }
  content->sizeDelta.x = pageWidth * static_cast<float>(std::max(index, 1));
}

void PageView::LateUpdate() {
  LayOut();
  ScrollRect* scroll = scroll_.Get();
  if (scroll == nullptr || scroll->dragging()) return;
  const int count = pageCount();
  // Pages may have gone since the last frame; the current page falls back to the last one left.
  if (count > 0 && currentPage_ >= count) SetPage(count - 1);
  if (!gliding_) {
    // A fling of the scroll view's own motion ends on a page too.
    if (std::fabs(scroll->velocity()) > 0) gliding_ = true;
    return;
  }
  const float target = PositionOf(currentPage_);
  const float dt = time().unscaledDeltaTime;
  // The exponential makes the glide independent of frame rate: at 0.12 s about 63% of the
  // remaining way is covered, however many frames that takes. A glideSeconds of 0 or less jumps at
  // once.
  const float share = glideSeconds > 0 ? 1 - std::exp(-dt / glideSeconds) : 1.0f;
  float position = Lerp(scroll->horizontalNormalizedPosition(), target, share);
  // The exponential approach only nears its target, so the last bit is snapped to end the glide.
  if (std::fabs(position - target) < kSettled) {
    position = target;
    gliding_ = false;
  }
  scroll->SetHorizontalNormalizedPosition(position);
}

void PageView::Reflect(TypeBuilder<PageView>& t) {
  t.Field("pageWidth", &PageView::pageWidth)
      .Field("swipeThreshold", &PageView::swipeThreshold)
      .Field("glideSeconds", &PageView::glideSeconds)
      .Field("onPageChanged", &PageView::onPageChanged)
      .State("currentPage", &PageView::currentPage_)
      .State("gliding", &PageView::gliding_)
      .Property("pageCount", [](const PageView& v) { return v.pageCount(); })
      .Operation("NextPage", &PageView::NextPage)
      .Operation("PreviousPage", &PageView::PreviousPage)
      .OperationFn("GoToPage", [](PageView& v, const nlohmann::json& arg) { v.GoToPage(arg.get<int>()); });
}

}  // namespace engine
