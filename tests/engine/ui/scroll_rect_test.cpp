/*
 * Checks a horizontal scroll view: how its normalized position, the content's place on the screen,
 * the finger and a linked scrollbar stay in step. Tests either set the position directly or feed
 * pointer events, one frame per event, and then compare the position with the content's left edge.
 * Drags go through a threshold, then begin, drag and end hooks; letting go may start a glide or a
 * spring back. Pointer tests must call AddPointer before Down, MoveTo or Up, as those use the
 * input module it creates.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

// A 1000×500 viewport at (40, 200) over content 5000 wide: 4000 pixels of travel.
class ScrollRectTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = &MakeCanvas("Canvas");
    view = &MakeRect(*canvas, "View", {40, 200}, {1000, 500});
    view->AddComponent<Image>();
    scroll = &view->AddComponent<ScrollRect>();
    content = &MakeRect(*view, "Content", {0, 0}, {5000, 500});
    scroll->content = content->GetComponent<RectTransform>();
  }
  // The view's left edge is at 40, so 40 minus this is the distance scrolled, in screen pixels.
  float ContentLeft() const { return ScreenRectOf(*content).min.x; }
  // Logs each hook with its x cut to a whole number, so that one list shows both the order and the
  // place of the calls.
  void Record() {
    connections +=
        scroll->onBeginDrag.Attach([this](Vec2 p) { hooks.push_back("begin " + std::to_string(int(p.x))); });
    connections +=
        scroll->onDrag.Attach([this](Vec2 p) { hooks.push_back("drag " + std::to_string(int(p.x))); });
    connections +=
        scroll->onEndDrag.Attach([this](Vec2 p) { hooks.push_back("end " + std::to_string(int(p.x))); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  GameObject* canvas = nullptr;
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<std::string> hooks;
  Connections connections;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsToTheContentOffsetOverTheSpareWidth) {
  EXPECT_FLOAT_EQ(scroll->scrollRange(), 4000);
  const struct {
    float position, left;
  } cases[] = {{0, 40}, {0.25f, 40 - 1000}, {1, 40 - 4000}, {0.5f, 40 - 2000}};
  // Scrolling right moves the content left: 0.25 of the 4000 spare pixels puts its left edge at 40
  // − 1000.
  for (const auto& c : cases) {
    scroll->SetHorizontalNormalizedPosition(c.position);
    EXPECT_NEAR(ContentLeft(), c.left, 1e-2) << c.position;
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), c.position);
  }

  // A scaled view: the travel is in screen pixels, the content still lines up.
  view->GetComponent<RectTransform>()->pivot = {0, 0};
  view->transform().SetLocalScale({0.5f, 0.5f, 1});
  // At half scale the viewport is 500 wide and the content 2500 on the screen, so the travel is
  // 2000 and its middle is 1000.
  EXPECT_FLOAT_EQ(scroll->scrollRange(), 2000);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(ContentLeft(), 40 - 1000, 1e-2);
}

TEST_F(ScrollRectTest, ThePositionFromContentIsAppliedOnTheFirstFrame) {
  Bind(*scroll, R"({"horizontalNormalizedPosition": 0.75, "elasticity": 0.2, "inertia": false})");
  // Binding stores the fields; the content's place is checked after a frame, where 0.75 × 4000 =
  // 3000.
  Frame();
  EXPECT_NEAR(ContentLeft(), 40 - 3000, 1e-2);
  EXPECT_FLOAT_EQ(scroll->elasticity, 0.2f);
}

TEST_F(ScrollRectTest, DragHooksRunInOrderAndTheContentFollowsTheFinger) {
  AddPointer();
  scroll->inertia = false;
  Record();
  Frame();
  Down({500, 400});
  MoveTo({495, 400});  // within the drag threshold: still a press
  EXPECT_TRUE(hooks.empty());
  // This move crosses the threshold, so it starts the drag and also counts as its first step,
  // giving "begin 450" and "drag 450". The content is measured from 450, not from the press at
  // 500, and so doesn't jump by the threshold.
  MoveTo({450, 400});
  EXPECT_TRUE(scroll->dragging());
  EXPECT_EQ(events->draggedScrollRect(), scroll);
  MoveTo({50, 400});
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.1f, 1e-5);  // 400 of 4000 pixels
  EXPECT_NEAR(ContentLeft(), 40 - 400, 1e-2);
  Up({50, 400});
  EXPECT_EQ(hooks, (std::vector<std::string>{"begin 450", "drag 450", "drag 50", "end 50"}));
  EXPECT_FALSE(scroll->dragging());
  Frames(10);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.1f, 1e-5);  // no inertia: it stays
}

// The press first belongs to the button; once the finger has gone 60 pixels the scroll view takes
// it over. The button then gets its release but no click, even though the finger goes up over it.
TEST_F(ScrollRectTest, ADragThroughAButtonReleasesItWithoutAClick) {
  AddPointer();
  GameObject& item = MakeRect(*content, "Item", {0, 0}, {300, 500});
  Button& button = item.AddComponent<Button>();
  int clicks = 0, releases = 0;
  connections += button.onClick.Attach([&] { ++clicks; });
  connections += button.onReleased.Attach([&] { ++releases; });
  Record();
  Frame();

  Down({100, 400});
  EXPECT_TRUE(button.pressed());
  MoveTo({160, 400});
  EXPECT_FALSE(button.pressed());
  EXPECT_EQ(releases, 1);
  Up({160, 400});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(hooks.front(), "begin 160");

  hooks.clear();
  Down({100, 400});  // a tap without moving clicks and never drags
  Up({100, 400});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(hooks.empty());
}

TEST_F(ScrollRectTest, PulledPastAnEndItStretchesAndSpringsBack) {
  AddPointer();
  scroll->inertia = false;
  Frame();
  Down({500, 400});
  MoveTo({520, 400});
  MoveTo({820, 400});  // 300 pixels to the right of the first page
  // The first move only starts the drag at 520, so the pull is 820 − 520 = 300. Resistance grows
  // with the pull: 1 − 1 / 1.165 is about 0.142, so the content follows by some 142 of the 300
  // pixels. The sign is negative because it lies before the start.
  const float stretched = -(1 - 1 / (300 * 0.55f / 1000 + 1)) * 1000;
  EXPECT_NEAR(scroll->contentOffset(), stretched, 1e-2);
  EXPECT_LT(scroll->horizontalNormalizedPosition(), 0);
  Up({820, 400});
  float previous = scroll->horizontalNormalizedPosition();
  // For one second the position may only rise and may not pass 0, so the spring has to settle
  // without swinging over.
  for (int i = 0; i < 60; ++i) {
    Frame();
    EXPECT_GE(scroll->horizontalNormalizedPosition(), previous);
    EXPECT_LE(scroll->horizontalNormalizedPosition(), 0);
    previous = scroll->horizontalNormalizedPosition();
  }
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  EXPECT_NEAR(ContentLeft(), 40, 1e-2);
}

TEST_F(ScrollRectTest, AFlingGlidesOnUntilCodeTakesOver) {
  AddPointer();
  Frame();
  Down({900, 400});
  MoveTo({880, 400});
  MoveTo({480, 400});
  Up({480, 400});
  // The drag began at 880, so the finger alone accounts for 400 of 4000 pixels, which is 0.1.
  const float released = scroll->horizontalNormalizedPosition();
  EXPECT_GT(released, 0.1f);  // already glided on in the frame it was let go
  EXPECT_GT(scroll->velocity(), 0);
  Frames(5);
  EXPECT_GT(scroll->horizontalNormalizedPosition(), released);

  scroll->SetHorizontalNormalizedPosition(0.3f);
  // Setting the position has to drop the speed as well, or the old glide would carry the view away
  // from 0.3 in the next frames.
  EXPECT_EQ(scroll->velocity(), 0);
  Frames(5);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.3f);
}

TEST_F(ScrollRectTest, ALinkedScrollbarAndTheViewFollowEachOther) {
  GameObject& barObject = MakeRect(*canvas, "Bar", {40, 100}, {1000, 40});
  Scrollbar& bar = barObject.AddComponent<Scrollbar>();
  scroll->horizontalScrollbar = &bar;
  Frame();
  // The handle shows the visible share of the content: 1000 / 5000.
  EXPECT_FLOAT_EQ(bar.size(), 0.2f);
  bar.SetValue(0.5f);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f);
  EXPECT_NEAR(ContentLeft(), 40 - 2000, 1e-2);
  int barChanges = 0;
  Connection c = bar.onValueChanged.Attach([&](float) { ++barChanges; });
  scroll->SetHorizontalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
  // The view updates the bar silently. A notification here would send the value back to the view
  // that had just set it.
  EXPECT_EQ(barChanges, 0);

  // The finger on the bar: the handle (200 of 1000 pixels) centres on it, the view follows.
  AddPointer();
  // The handle leaves 800 pixels of travel, and its centre starts 100 in from the bar's edge, so
  // 400 further on is 0.5. The next move is 850 along and is clamped to 1.
  Down({40 + 100 + 400, 120});
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  MoveTo({40 + 100 + 800 + 50, 120});
  EXPECT_FLOAT_EQ(bar.value(), 1);
  Up({990, 120});
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
  // One change is 0.25 to 0.5, the other 0.5 to 1; letting go at the same place adds none.
  EXPECT_EQ(barChanges, 2);
}

TEST_F(ScrollRectTest, WithoutRoomToScrollThePositionIsKeptAndTheContentStays) {
  // 800 wide content in a 1000 wide view leaves no travel, so a position can't be worked out from
  // the content and the one that was set is kept.
  content->GetComponent<RectTransform>()->sizeDelta = {800, 500};
  AddPointer();
  Record();
  Frame();
  scroll->SetHorizontalNormalizedPosition(0.7f);
  Down({500, 400});
  MoveTo({300, 400});
  Up({300, 400});
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.7f);
  EXPECT_NEAR(ContentLeft(), 40, 1e-2);
  EXPECT_EQ(hooks.size(), 3u);  // the hooks still run: a carousel needs them
}

TEST_F(ScrollRectTest, ADisabledOrVerticalOnlyViewIgnoresTheFinger) {
  AddPointer();
  Record();
  Frame();
  for (int variant = 0; variant < 2; ++variant) {
    // The first round has the view disabled with horizontal scrolling on, the second has it
    // enabled with horizontal off, so each switch is tested alone.
    scroll->SetEnabled(variant != 0);
    scroll->horizontal = variant == 0;
    Down({500, 400});
    MoveTo({300, 400});
    Up({300, 400});
    EXPECT_TRUE(hooks.empty()) << variant;
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  }
}

}  // namespace
}  // namespace engine::ui_test
