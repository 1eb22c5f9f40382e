#pragma once
// A snap-scroll page view: a horizontal scroll view whose content holds one page per direct child,
// each `pageWidth` reference pixels wide, laid side by side in child order (inactive children take
// no place). The finger drags the pages freely; when it lets go the view glides to a whole page — the
// next one after a swipe to the left longer than `swipeThreshold` pixels, the previous one after a
// swipe as long to the right, else the nearest — and `onPageChanged` reports the new page whenever
// the current page changes (by a swipe or by GoToPage).
//
//   {"type": "ScrollRect", "content": {"ref": "Pages"}, "inertia": false},
//   {"type": "PageView", "pageWidth": 1000, "onPageChanged": [{"target": ..., "call": "OnPageUpdate"}]}
//
// It works on the ScrollRect of its own object. Glides run on real time.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_call.h"

namespace engine {

class PageView : public Component {
 public:
  float pageWidth = 1000;      // reference pixels, the viewport's width
  float swipeThreshold = 50;   // pixels a swipe must exceed to turn the page
  float glideSeconds = 0.12f;  // time constant of the glide to a page
  UiEvent<int> onPageChanged;

  int currentPage() const { return currentPage_; }
  int pageCount() const;
  // Goes to `page` (clamped to the pages there are), gliding or at once.
  void GoToPage(int page, bool instant = false);
  void NextPage() { GoToPage(currentPage_ + 1); }
  void PreviousPage() { GoToPage(currentPage_ - 1); }
  bool gliding() const { return gliding_; }

  static void Reflect(TypeBuilder<PageView>& t);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void LayOut();
  float PositionOf(int page) const;
  void SetPage(int page);

  Ref<ScrollRect> scroll_;
  Connection beginDrag_;
  Connection endDrag_;
  Vec2 dragStart_{};
  int currentPage_ = 0;
  bool gliding_ = false;
};

}  // namespace engine
