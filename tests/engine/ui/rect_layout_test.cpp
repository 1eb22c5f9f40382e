/*
 * Checks the rectangle that anchors, pivot, offset and size give an element on the 1080×1920
 * reference screen, with y counted upwards. The tests set fields on rectangles below a canvas and
 * read the result back at once, without running a frame, so a change to an element or its parent
 * has to show immediately. They go from single elements to nested ones, then to scaling, and end
 * with the two kinds of canvas.
 */
#include "engine/ui/rect_transform.h"

#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.min.x, want.min.x, 1e-3);
  EXPECT_NEAR(got.min.y, want.min.y, 1e-3);
  EXPECT_NEAR(got.size.x, want.size.x, 1e-3);
  EXPECT_NEAR(got.size.y, want.size.y, 1e-3);
}

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;
};

using RectLayout = UiTest;

// The size is the parent's size times the anchor span, plus sizeDelta. The pivot point lies at the
// pivot's fraction between the anchors, plus anchoredPosition, and the corner is that point minus
// pivot times size. For the top-right case: x = 1080 − 10 − 200 = 870 and y = 1920 − 20 − 100 =
// 1800.
TEST_F(RectLayout, AnchorsPivotOffsetAndSizePlaceTheRectangleOnTheReferenceScreen) {
  const LayoutCase cases[] = {
      {"centred default",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       {{490, 910}, {100, 100}}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1080, 1920}}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {{20, 30}, {1040, 1860}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {{870, 1800}, {200, 100}}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 150}, {{0, 30}, {1080, 150}}},
      {"pivot at its corner",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 200},
       {100, 100},
       {{640, 1160}, {100, 100}}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {{0, 0}, {540, 1920}}},
  };
  GameObject& canvas = MakeCanvas("Canvas");
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = world.CreateObject(c.name, &canvas);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
    ExpectRect(r.screenRect(), c.expected);
  }
}

TEST_F(RectLayout, ChildrenFollowTheirParentsRectangle) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& panel = MakeRect(canvas, "Panel", {100, 100}, {400, 400});
  GameObject& right = world.CreateObject("RightHalf", &panel);
  RectTransform& r = right.AddComponent<RectTransform>();
  r.anchorMin = {0.5f, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  // Half of the panel's 400 width puts the left edge at 100 + 200 = 300 and leaves 200; the height
  // spans the full 400.
  ExpectRect(r.screenRect(), {{300, 100}, {200, 400}});

  // An object without a rectangle in between is transparent to layout.
  GameObject& group = world.CreateObject("Group", &panel);
  GameObject& inner = MakeRect(group, "Inner", {10, 20}, {30, 40});
  ExpectRect(ScreenRectOf(inner), {{110, 120}, {30, 40}});

  // Moving the parent moves the child.
  panel.GetComponent<RectTransform>()->anchoredPosition = {0, 0};
  ExpectRect(ScreenRectOf(inner), {{10, 20}, {30, 40}});
}

TEST_F(RectLayout, ScaleGrowsTheElementAndItsChildrenAboutThePivot) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& button = world.CreateObject("Button", &canvas);
  button.AddComponent<RectTransform>();  // 100×100, centred
  GameObject& label = world.CreateObject("Label", &button);
  label.AddComponent<RectTransform>().sizeDelta = {50, 50};

  // The pivot point (540, 960) stays put while 100×100 doubles around it, so the corner moves to
  // (440, 860). The label's own size stays 50×50 but shows as 100×100, because it inherits the
  // scale.
  button.transform().SetLocalScale({2, 2, 1});
  ExpectRect(ScreenRectOf(button), {{440, 860}, {200, 200}});
  ExpectRect(ScreenRectOf(label), {{490, 910}, {100, 100}});

  button.GetComponent<RectTransform>()->pivot = {0, 0};  // now grows up and right from its corner
  // The anchors still point at the screen's centre, so the corner itself now sits at (540, 960).
  ExpectRect(ScreenRectOf(button), {{540, 960}, {200, 200}});
}

TEST_F(RectLayout, RootCanvasIsTheWholeScreenAndWorldSpaceCanvasesUseTheirOwnUnits) {
  GameObject& canvas = MakeCanvas("Canvas");
  canvas.GetComponent<RectTransform>()->sizeDelta = {10, 10};  // ignored: a screen canvas fills the screen
  ExpectRect(ScreenRectOf(canvas), {{0, 0}, {1080, 1920}});

  GameObject& popup = world.CreateObject("Popup");
  popup.AddComponent<Canvas>().worldSpace = true;
  popup.AddComponent<RectTransform>().sizeDelta = {200, 100};
  GameObject& label = world.CreateObject("Label", &popup);
  RectTransform& r = label.AddComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  // A world-space canvas has no screen to fill: its own 200×100 is centred on the origin, and the
  // stretched label takes exactly that rectangle.
  ExpectRect(r.screenRect(), {{-100, -50}, {200, 100}});
  // The flag is set on the popup's canvas and has to reach elements below it.
  EXPECT_TRUE(FrameOf(label).worldSpace);
}

}  // namespace
}  // namespace engine::ui_test
