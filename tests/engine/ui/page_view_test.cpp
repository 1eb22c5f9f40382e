/*
 * Drives a page view through code and through swipes, and checks where the pages land and which
 * page changes are reported. Each test starts from the same four pages inside a scroll view; a
 * call or a swipe picks the target page, then frames run until the glide has ended. The pages'
 * screen positions, the scroll position and the list of reported pages must then agree.
 */
#include "engine/ui/page_view.h"

#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

// A 1000-wide page view at (40, 200) over four pages, laid out by the view itself.
class PageViewTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = &MakeCanvas("Canvas");
    view = &MakeRect(*canvas, "View", {40, 200}, {1000, 500});
    view->AddComponent<Image>();
    scroll = &view->AddComponent<ScrollRect>();
    scroll->inertia = false;
    content = &MakeRect(*view, "Content", {0, 0}, {1000, 500});
    scroll->content = content->GetComponent<RectTransform>();
    // The 10×10 size is a placeholder: the page view spreads the pages 1000 apart, one view width
    // each, during a frame, so positions are read after Frame().
    for (int i = 0; i < 4; ++i) MakeRect(*content, "Page" + std::to_string(i), {0, 0}, {10, 10});
    pages = &view->AddComponent<PageView>();
    connection = pages->onPageChanged.Attach([this](int page) { reported.push_back(page); });
  }
  // 90 frames are 1.5 seconds of world time, enough for a glide to finish before positions are
  // compared.
  void SettleFrames(int n = 90) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The finger moves in ten even steps with a frame for each, so the view sees a gradual drag and
  // not one jump.
  void Swipe(float fromX, float toX) {
    Down({fromX, 400});
    for (int step = 1; step <= 10; ++step)
      MoveTo({fromX + (toX - fromX) * static_cast<float>(step) / 10, 400});
    Up({toX, 400});
  }

  GameObject* canvas = nullptr;
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  PageView* pages = nullptr;
  std::vector<int> reported;
  Connection connection;
};

TEST_F(PageViewTest, PagesLieSideBySideAndGoToPageGlidesThere) {
  Frame();
  EXPECT_EQ(pages->pageCount(), 4);
  EXPECT_NEAR(ScreenRectOf(*content->Child(2)).min.x, 40 + 2000, 1e-2);
  pages->GoToPage(2);
  SettleFrames();
  EXPECT_FALSE(pages->gliding());
  // Four pages leave three page widths of travel, so page 2 sits at 2/3.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 2.0f / 3.0f, 1e-4);
  EXPECT_NEAR(ScreenRectOf(*content->Child(2)).min.x, 40, 1e-1) << "page 2 fills the view";
  pages->GoToPage(9, true);  // clamped to the last page, at once
  EXPECT_EQ(pages->currentPage(), 3);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
  EXPECT_EQ(reported, (std::vector<int>{2, 3}));
}

TEST_F(PageViewTest, ASwipeTurnsOnePageAndAShortOneGoesBack) {
  AddPointer();
  Frame();
  Swipe(800, 300);  // to the left: the next page
  SettleFrames();
  EXPECT_EQ(pages->currentPage(), 1);
  Swipe(300, 330);  // shorter than the threshold: back to the same page
  SettleFrames();
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f / 3.0f, 1e-4);
  Swipe(200, 800);  // to the right: the previous page
  SettleFrames();
  EXPECT_EQ(pages->currentPage(), 0);
  Swipe(200, 900);  // already on the first page
  SettleFrames();
  EXPECT_EQ(pages->currentPage(), 0);
  // The short swipe and the one against the first page report nothing, since the page stayed the
  // same.
  EXPECT_EQ(reported, (std::vector<int>{1, 0}));
}

TEST_F(PageViewTest, HiddenPagesTakeNoPlace) {
  content->Child(1)->SetActive(false);
  Frame();
  EXPECT_EQ(pages->pageCount(), 3);
  // With page 1 hidden, page 2 moves up into the second place, 1000 from the view's left edge and
  // not 2000.
  EXPECT_NEAR(ScreenRectOf(*content->Child(2)).min.x, 40 + 1000, 1e-2);
}

}  // namespace
}  // namespace engine::ui_test
