/*
 * Checks which element and control lie under a screen point. FindControlAt gives only the object
 * to press, while RaycastUi also tells the topmost element hit and the scroll view around it. The
 * tests stack canvases and rectangles, query a point, then change one property and query again.
 * What they pin down is the order of stacking, what makes an element transparent to touches, and
 * the difference between letting a press through and swallowing it.
 */
#include "engine/ui/hit_test.h"

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

// The middle of the 1080 by 1920 area that the full-screen buttons cover, so overlapping ones
// compete for it.
constexpr Vec2 kCentre{540, 960};

// Gives the tests a quick way to stack buttons: each gets its own canvas, so the order passed in
// decides between them.
class HitTest : public UiTest {
 protected:
  // A full-screen button on its own canvas.
  GameObject& FullScreenButton(const std::string& name, int order) {
    GameObject& canvas = MakeCanvas(name + "Canvas", order);
    GameObject& b = MakeRect(canvas, name, {0, 0}, {1080, 1920});
    b.AddComponent<Image>();
    b.AddComponent<Button>();
    return b;
  }
  GameObject* ControlAt(Vec2 p) { return FindControlAt(world, p); }
};

TEST_F(HitTest, HigherSortingOrderWinsWhateverTheCreationOrder) {
  GameObject& top = FullScreenButton("Top", 5);
  GameObject& bottom = FullScreenButton("Bottom", 0);
  EXPECT_EQ(ControlAt(kCentre), &top);
  // Going from 5 to -1 puts it below the other canvas at 0. No frame runs in between, so the query
  // has to read the current order.
  top.GetComponentInParent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(ControlAt(kCentre), &bottom);
}

TEST_F(HitTest, WithinACanvasLaterSiblingsAndChildrenAreOnTop) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& first = MakeRect(canvas, "First", {0, 0}, {600, 600});
  first.AddComponent<Button>();
  GameObject& second = MakeRect(canvas, "Second", {300, 300}, {600, 600});
  second.AddComponent<Button>();
  // Created after Second but drawn before it, because the tree is walked parent, children, then
  // next sibling.
  GameObject& child = MakeRect(first, "Child", {0, 0}, {100, 100});  // inside First, below Second
  child.AddComponent<Button>();

  // First spans 0 to 600 and Second 300 to 900 on both axes, so they share 300 to 600, and (1000,
  // 1000) misses both.
  EXPECT_EQ(ControlAt({400, 400}), &second);  // overlap of First and Second
  EXPECT_EQ(ControlAt({50, 50}), &child);     // child over its parent
  EXPECT_EQ(ControlAt({200, 200}), &first);
  EXPECT_EQ(ControlAt({1000, 1000}), nullptr);
  EXPECT_FALSE(RaycastUi(world, {1000, 1000}));
}

TEST_F(HitTest, SameOrderCanvasesStackInCreationOrder) {
  FullScreenButton("Earlier", 0);
  GameObject& later = FullScreenButton("Later", 0);
  EXPECT_EQ(ControlAt(kCentre), &later);
}

TEST_F(HitTest, ALabelPressesTheButtonItSitsOn) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& button = MakeRect(canvas, "Button", {0, 0}, {400, 200});
  button.AddComponent<Button>();
  GameObject& label = MakeRect(button, "Label", {0, 0}, {400, 200});
  label.AddComponent<Text>().text = "PLAY";
  const UiHit hit = RaycastUi(world, {100, 100});
  // The element is the topmost thing hit, here the text, while the control is looked up from there
  // through its parents.
  EXPECT_EQ(hit.element, &label);
  ASSERT_NE(hit.control, nullptr);
  EXPECT_EQ(&hit.control->gameObject(), &button);
}

TEST_F(HitTest, HiddenDisabledAndPassThroughElementsAreSkipped) {
  GameObject& below = FullScreenButton("Below", 0);
  GameObject& canvas = MakeCanvas("Over", 1);
  GameObject& over = MakeRect(canvas, "Cover", {0, 0}, {1080, 1920});
  Image& image = over.AddComponent<Image>();
  Button& button = over.AddComponent<Button>();
  // Without this check a later hit on Below could mean that the cover was never on top, and the
  // cases would prove nothing.
  ASSERT_EQ(ControlAt(kCentre), &over);

  struct Case {
    const char* name;
    std::function<void()> change, undo;
  };
  Canvas& overCanvas = *canvas.GetComponent<Canvas>();
  CanvasGroup* group = nullptr;
  const Case cases[] = {
      {"object inactive", [&] { over.SetActive(false); }, [&] { over.SetActive(true); }},
      {"canvas object inactive", [&] { canvas.SetActive(false); }, [&] { canvas.SetActive(true); }},
      {"canvas disabled", [&] { overCanvas.SetEnabled(false); }, [&] { overCanvas.SetEnabled(true); }},
      {"canvas in world space", [&] { overCanvas.worldSpace = true; },
       [&] { overCanvas.worldSpace = false; }},
      {"image and button disabled",
       [&] {
         // Both have to go: an image left on would still take the press, and a button is hit even
         // without an image.
         image.SetEnabled(false);
         button.SetEnabled(false);
       },
       [&] {
         image.SetEnabled(true);
         button.SetEnabled(true);
       }},
      {"image not a raycast target, button not interactable",
       [&] {
         image.raycastTarget = false;
         button.interactable = false;
       },
       [&] {
         image.raycastTarget = true;
         button.interactable = true;
       }},
      {"group lets touches through",
       [&] {
         // Added only when this case runs, so the earlier ones are tested without a group. The
         // undo disables the group instead of removing it, which is enough to end its effect.
         group = &canvas.AddComponent<CanvasGroup>();
         group->blocksRaycasts = false;
       },
       [&] { group->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    // A hit on Below shows more than a missing control on the cover: the search went on to the
    // canvas beneath.
    EXPECT_EQ(ControlAt(kCentre), &below);
    c.undo();
  }
}

TEST_F(HitTest, ANonInteractableControlOnARaycastImageSwallowsThePress) {
  FullScreenButton("Below", 0);
  GameObject& canvas = MakeCanvas("Over", 1);
  GameObject& over = MakeRect(canvas, "Locked", {0, 0}, {1080, 1920});
  over.AddComponent<Image>();
  over.AddComponent<Button>().interactable = false;
  const UiHit hit = RaycastUi(world, kCentre);
  // The press stops here. An element with no control means that something was hit but nothing can
  // be pressed, and Below does not get it either.
  EXPECT_EQ(hit.element, &over);
  EXPECT_EQ(hit.control, nullptr);

  // Made interactable again so that the missing control below can only be due to the group.
  over.GetComponent<Button>()->interactable = true;
  canvas.AddComponent<CanvasGroup>().interactable = false;  // a group that refuses interaction: same
  EXPECT_EQ(RaycastUi(world, kCentre).element, &over);
  EXPECT_EQ(RaycastUi(world, kCentre).control, nullptr);
}

TEST_F(HitTest, NestedCanvasSortsWithItsParentUnlessItOverrides) {
  GameObject& high = FullScreenButton("High", 3);
  GameObject& root = MakeCanvas("Root", 0);
  GameObject& nested = MakeRect(root, "Nested", {0, 0}, {1080, 1920});
  Canvas& nestedCanvas = nested.AddComponent<Canvas>();
  // Has no effect until overrideSorting is set. The nested canvas first counts with its root's 0
  // and loses to High at 3; with the override its own 10 wins.
  nestedCanvas.sortingOrder = 10;
  GameObject& inner = MakeRect(nested, "Inner", {0, 0}, {1080, 1920});
  inner.AddComponent<Button>();
  EXPECT_EQ(nestedCanvas.effectiveSortingOrder(), 0);
  EXPECT_EQ(ControlAt(kCentre), &high);
  nestedCanvas.overrideSorting = true;
  EXPECT_EQ(nestedCanvas.effectiveSortingOrder(), 10);
  EXPECT_EQ(ControlAt(kCentre), &inner);
}

TEST_F(HitTest, AScrollViewTakesTheDragOfTheControlsInsideIt) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& view = MakeRect(canvas, "View", {0, 0}, {1080, 600});
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& item = MakeRect(view, "Item", {0, 0}, {200, 200});
  item.AddComponent<Button>();
  UiHit hit = RaycastUi(world, {100, 100});
  EXPECT_EQ(&hit.control->gameObject(), &item);
  // The hit carries both, so a tap can go to the item while a drag that starts on it goes to the
  // view.
  EXPECT_EQ(hit.scrollRect, &scroll);
  hit = RaycastUi(world, {500, 500});  // the view itself, outside the item
  // The view has no image or control, yet it is hit, so a drag can also start in the gaps between
  // items.
  EXPECT_EQ(hit.element, &view);
  EXPECT_EQ(hit.control, nullptr);
  EXPECT_EQ(hit.scrollRect, &scroll);
}

TEST_F(HitTest, ShownNeedsAnActiveObjectUnderEnabledCanvases) {
  GameObject& canvas = MakeCanvas("Canvas");
  GameObject& button = MakeRect(canvas, "Button", {0, 0}, {10, 10});
  EXPECT_TRUE(IsShown(button));
  canvas.GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_FALSE(IsShown(button));
  canvas.GetComponent<Canvas>()->SetEnabled(true);
  canvas.SetActive(false);
  EXPECT_FALSE(IsShown(button));
  // An active object outside any canvas does not count as shown.
  EXPECT_FALSE(IsShown(world.CreateObject("Loose")));
}

}  // namespace
}  // namespace engine::ui_test
