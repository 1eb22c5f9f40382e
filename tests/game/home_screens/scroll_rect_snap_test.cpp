// The snap carousel, driven by a finger through the event system and the scroll view's drag events
// as a template binds them: page positions, the swipe rules, the glide, the dots, the armory report.
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/screens/scroll_rect_snap.h"
#include "game/shops/gun_canvas.h"
#include "tests/game/home_screens/home_test_support.h"

namespace {

using engine::Vec2;
using level_test::MakeTemplate;
using Torvex::ScrollRectSnap;

// These two values must match the colours written in CarouselJson, because SelectedDot compares
// them exactly and treats a colour that is neither as a failure.
const engine::Color kSelected{1, 0.8f, 0.2f, 1};
const engine::Color kUnselected{1, 1, 1, 0.3f};

// Five pages of 1000 × 600 in a view of that size at the middle of the screen (x 40–1040, y 660–1260).
nlohmann::json CarouselJson() {
  // The scroll view forwards its three drag events to the snap component on the same object, and
  // the snap's own onScrollEnd calls back into UpdateGunDisplayIndex. A finger swipe therefore
  // runs the whole chain without a test calling a handler itself.
  nlohmann::json dots = nlohmann::json::array();
  nlohmann::json circles = nlohmann::json::array();
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Dot" + std::to_string(i + 1);
    // The dots sit 50 apart around the middle: i = 0 gives x = -100, i = 2 gives 0, i = 4 gives
    // 100.
    dots.push_back(
        {{"name", name},
         {"components",
          {{{"type", "RectTransform"}, {"anchoredPosition", {-100 + 50 * i, -250}}, {"sizeDelta", {30, 30}}},
           {{"type", "Image"}}}}});
    // The references are added in page order, so circles[i] is the dot of page i. SelectedDot
    // relies on this when it returns a position as a page number.
    circles.push_back({{"ref", "View/Dots/" + name}});
  }
  auto drag = [](const char* call) {
    return nlohmann::json::array(
        {{{"target", {{"ref", "View"}, {"component", "ScrollRectSnap"}}}, {"call", call}}});
  };
  // The content is 5000 wide in a view of 1000, which leaves 4000 to scroll. Page i starts at 1000
  // * i, so its normalized position is i / 4. Anchors and pivot at the left edge make position 0
  // show the first page.
  return {{"components", {{{"type", "Canvas"}}}},
          {"children",
           {{{"name", "View"},
             {"components",
              {{{"type", "RectTransform"}, {"sizeDelta", {1000, 600}}},
               {{"type", "Image"}, {"color", {0, 0, 0, 0}}},
               {{"type", "ScrollRect"},
                {"content", {{"ref", "View/Content"}}},
                {"onBeginDrag", drag("DragBegin")},
                {"onDrag", drag("OnDrag")},
                {"onEndDrag", drag("DragEnd")}},
               {{"type", "ScrollRectSnap"},
                {"screens", 5},
                {"dragThreshold", 100},
                {"circles", circles},
                {"selectedScreenColor", {1, 0.8, 0.2, 1}},
                {"unselectedScreenColor", {1, 1, 1, 0.3}},
                {"onScrollEnd", {{{"target", {{"ref", "View"}}}, {"call", "UpdateGunDisplayIndex"}}}}}}},
             {"children",
              {{{"name", "Content"},
                {"components",
                 {{{"type", "RectTransform"},
                   {"anchorMin", {0, 0.5}},
                   {"anchorMax", {0, 0.5}},
                   {"pivot", {0, 0.5}},
                   {"sizeDelta", {5000, 600}}}}}},
               {{"name", "Dots"}, {"components", {{{"type", "RectTransform"}}}}, {"children", dots}}}}}}}};
}

// The armory's side of the report, recorded.
class RecordingGunCanvas : public Torvex::GunCanvas {
 public:
  // The base method is not called, so a report leaves nothing behind but its index, in order of
  // arrival.
  void UpdateGunDisplayIndex(int index) override { reported.push_back(index); }
  std::vector<int> reported;
};

class SnapTest : public home_test::HomeTest {
 protected:
  // The event system has to be in the world before a swipe is fed, since it turns pointer input
  // into drag events. The handler captures the fixture, so its connection is kept as a member. A
  // failed assertion here also keeps the test body from running with a null snap.
  void SetUp() override {
    HomeTest::SetUp();
    world->AddModule(std::make_unique<engine::EventSystem>());
    auto& root = engine::Instantiate(*world, *MakeTemplate("screens/Carousel", CarouselJson()));
    snap = root.FindChild("View")->GetComponent<ScrollRectSnap>();
    ASSERT_NE(snap, nullptr);
    scrollEnds = snap->onScrollEnd.Attach([this] { ++endCount; });
    Frames(1);
  }

  // A finger swipe whose drag begins at `from` and ends at `to` (it goes down a little before `from`,
  // so the drag starts exactly there).
  void Swipe(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    // The press lands 12 px behind the start, on the line of the swipe. From (700, 900) to (599,
    // 900) the direction is (-1, 0), so the finger goes down at (712, 900) and the drag begins on
    // reaching (700, 900). A swipe of no length has no direction, and the fixed lead avoids
    // dividing by zero.
    const Vec2 lead = d.Length() > 0 ? d / d.Length() * 12.0f : Vec2{12, 0};
    input->FeedPointerDown(from - lead);
    // Each pointer event gets a frame of its own, so that press, drag start, drag and release are
    // handled one after another.
    world->Step(level_test::kFrame);
    input->FeedPointerMove(from);
    world->Step(level_test::kFrame);
    input->FeedPointerMove(to);
    world->Step(level_test::kFrame);
    input->FeedPointerUp(to);
    world->Step(level_test::kFrame);
  }
  // Returns -1 when no dot is selected. It also fails the test if two dots are selected or a dot
  // has some third colour, so callers check the whole row by comparing one number.
  int SelectedDot() const {
    int selected = -1;
    for (std::size_t i = 0; i < snap->circles.size(); ++i) {
      const engine::Color c = snap->circles[i]->color;
      if (c == kSelected) {
        EXPECT_EQ(selected, -1) << "one selected dot";
        selected = static_cast<int>(i);
      } else {
        EXPECT_EQ(c, kUnselected);
      }
    }
    return selected;
  }
  float Position() const { return snap->scroll->horizontalNormalizedPosition(); }

  ScrollRectSnap* snap = nullptr;
  engine::Connection scrollEnds;
  // Counts onScrollEnd calls since the last reset; a test that runs several swipes clears it
  // before each.
  int endCount = 0;
};

TEST_F(SnapTest, FivePagesSitAtQuarterSteps) {
  // Five pages have four gaps, so a step is 1 / (5 - 1) = 0.25. Quarters are exact in binary,
  // which is why the list of points can be compared without a tolerance.
  EXPECT_FLOAT_EQ(snap->stepSize, 0.25f);
  EXPECT_EQ(snap->points, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(SelectedDot(), 0);
  // The template names no scroll view for the snap component, so this reference has been filled in
  // without it.
  ASSERT_TRUE(snap->scroll);
}

TEST_F(SnapTest, SwipesChangeThePageByTheirDirectionAndLength) {
  struct Case {
    const char* label;
    int from;
    Vec2 begin, end;
    int to;
  };
  // The length is measured over both axes and must exceed 100, while the direction comes from x
  // alone, with no sideways movement counting as right. So (0, 200) is long enough and goes back
  // from 2 to 1, and (-10, 200) goes on to 3. A move of exactly 100 stays, and the first and last
  // pages hold against a swipe outwards.
  const Case cases[] = {
      {"left, past the threshold", 0, {700, 900}, {599, 900}, 1},
      {"right, past the threshold", 2, {600, 900}, {701, 900}, 1},
      {"exactly the threshold", 1, {700, 900}, {600, 900}, 1},
      {"short: back to the page", 1, {700, 900}, {640, 900}, 1},
      {"left on the last page", 4, {700, 900}, {450, 900}, 4},
      {"right on the first page", 0, {450, 900}, {700, 900}, 0},
      {"purely vertical goes back", 2, {600, 800}, {600, 1000}, 1},
      {"up and a little left: both axes count", 2, {600, 800}, {590, 1000}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one carousel, so the starting page is set and the counter cleared each time.
    snap->ScrollToInstant(c.from);
    endCount = 0;
    Swipe(c.begin, c.end);
    EXPECT_EQ(snap->currentScreenIndex, c.to);
    // One report comes per swipe, even when the page did not change. Page, dots and target are
    // already settled at the release, before the glide has arrived.
    EXPECT_EQ(endCount, 1);
    EXPECT_EQ(SelectedDot(), c.to);
    EXPECT_FLOAT_EQ(snap->targetH, snap->points[static_cast<std::size_t>(c.to)]);
    EXPECT_EQ(snap->dragBeginPos, c.begin);
    EXPECT_EQ(snap->dragEndPos, c.end);

    // LerpH stays on while the view glides. The limit turns a glide that never settles into a
    // failure instead of an endless loop.
    ASSERT_TRUE(StepUntil([&] { return !snap->LerpH; }, 5)) << "the glide comes to rest";
    EXPECT_NEAR(Position(), snap->points[static_cast<std::size_t>(c.to)], 1e-4f);
  }
}

TEST_F(SnapTest, ADisabledCarouselIgnoresSwipes) {
  snap->ScrollToInstant(2);
  snap->disabled = true;
  // The old start position is saved because the disabled component must ignore the beginning of
  // the drag as well as its end.
  const Vec2 beginBefore = snap->dragBeginPos;
  Swipe({700, 900}, {400, 900});
  EXPECT_EQ(snap->currentScreenIndex, 2);
  EXPECT_EQ(endCount, 0);
  EXPECT_EQ(SelectedDot(), 2) << "the dots are untouched";
  EXPECT_EQ(snap->dragBeginPos, beginBefore);
  EXPECT_FALSE(snap->LerpH);
}

TEST_F(SnapTest, ScrollingFromCodeMovesTheViewAndTheDotsFollow) {
  snap->ScrollToInstant(3);
  EXPECT_FLOAT_EQ(Position(), 0.75f);
  EXPECT_FALSE(snap->LerpH);
  EXPECT_EQ(SelectedDot(), 3);

  snap->ScrollTo(1);
  EXPECT_TRUE(snap->LerpH);
  Frames(1);
  // After one frame the view has left 0.75 but not reached 0.25, which tells a glide from
  // ScrollToInstant.
  EXPECT_GT(Position(), 0.25f) << "a glide, not a jump";
  EXPECT_LT(Position(), 0.75f);
  ASSERT_TRUE(StepUntil([&] { return !snap->LerpH; }, 5));
  EXPECT_NEAR(Position(), 0.25f, 1e-4f);
  EXPECT_EQ(snap->currentScreenIndex, 1);
  EXPECT_EQ(SelectedDot(), 1);
  // Scrolling from code moves the dots but raises no onScrollEnd; that event belongs to swipes.
  EXPECT_EQ(endCount, 0);

  snap->ScrollTo(9);
  EXPECT_EQ(SelectedDot(), 4) << "past the last page: the last";
}

TEST_F(SnapTest, TheEndOfASwipeTellsTheArmoryWhichPageIsShown) {
  auto& armory = world->CreateObject("GunCanvas").AddComponent<RecordingGunCanvas>();
  // The report goes through this static instance, so it has to point at the recording object
  // before the first swipe.
  Torvex::GunCanvas::instance = &armory;
  Swipe({700, 900}, {500, 900});
  // The second swipe starts without waiting for the first glide to rest, and still counts from
  // page 1, the page chosen, not from where the view happens to be.
  Swipe({700, 900}, {500, 900});
  EXPECT_EQ(armory.reported, (std::vector<int>{1, 2}));

  snap->disabled = true;
  // Called directly, so it is the method's own check of the disabled flag that holds the report
  // back, not the ignored drag.
  snap->UpdateGunDisplayIndex();
  EXPECT_EQ(armory.reported.size(), 2u) << "a disabled carousel reports nothing";
}

}  // namespace
