// What the UI draws, gathered from the canvases: rectangles, fills, control states, order, clipping,
// and world-space texts placed where the camera sees them.
#include "app/desktop/ui_collector.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/app/desktop/desktop_test_scene.h"

namespace app::desktop {
namespace {

using engine::Rect;
using engine::Vec2;

// Baked once and shared. It throws where no font could be baked, so without the font these tests
// fail instead of being skipped.
const FontAtlas& Font() {
  static std::optional<FontAtlas> font = [] {
    std::optional<FontAtlas> baked;
    const auto bytes = ReadFile(FindGameFont(TORVEX_SOURCE_DIR "/content"));
    std::string error;
    if (bytes) baked = FontAtlas::Bake(*bytes, error);
    return baked;
  }();
  if (!font) throw std::runtime_error("DejaVu Sans is not installed (fonts-dejavu-core)");
  return *font;
}

// A world with helpers to build canvases in it. Each Collect uses a new collector and a new list,
// so a test can change a component and collect again without anything left from the previous
// result.
struct Ui {
  engine::World world;
  engine::GameObject& Canvas(const char* name, int order = 0) {
    engine::GameObject& o = world.CreateObject(name);
    o.AddComponent<engine::Canvas>().sortingOrder = order;
    return o;
  }
  // A fixed-size element centred at `centre` (anchors at the parent's bottom left).
  engine::GameObject& Element(engine::GameObject& parent, const char* name, Vec2 centre, Vec2 size) {
    // Positions are relative to the parent, so nested elements add up: a child at (300, 150) in a
    // 600 by 300 parent sits at that parent's centre.
    engine::GameObject& o = world.CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    return o;
  }
  // Without a camera only screen canvases can be placed; world-space ones need it to be projected.
  UiDrawList Collect(const engine::Camera* camera = nullptr) {
    UiCollector collector(Font());
    UiDrawList list;
    collector.Collect(world.Roots(), camera, list);
    return list;
  }
};

// A batch is a run of vertices in the shared list, six for each rectangle. The limits start
// inverted, so the batch must not be empty.
Rect BoundsOf(const UiDrawList& list, const UiBatch& batch) {
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
    const Vec2 p = list.vertices()[i].position;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi - lo};
}

TEST(UiCollectorTest, ImagesDrawTheirRectangleAndFilledOnesTheirShare) {
  Ui ui;
  engine::GameObject& canvas = ui.Canvas("HUD");
  // Spans x 340 to 740 and y 1780 to 1820; the expected rectangles below are parts of this one.
  auto& bar = ui.Element(canvas, "Bar", {540, 1800}, {400, 40}).AddComponent<engine::Image>();
  bar.color = {0, 1, 0, 1};
  bar.filled = true;
  bar.SetFillAmount(0.25f);
  const UiDrawList list = ui.Collect();
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].count, 6u);
  // A quarter of 400 is 100, measured from the left edge at 340.
  EXPECT_EQ(BoundsOf(list, list.batches()[0]), (Rect{{340, 1780}, {100, 40}}));
  EXPECT_EQ(list.vertices()[0].color, (engine::Color{0, 1, 0, 1}));

  bar.fillOrigin = 1;  // from the right
  const UiDrawList fromRight = ui.Collect();
  // The same 100 units now end at the right edge: 740 − 100 = 640.
  EXPECT_EQ(BoundsOf(fromRight, fromRight.batches()[0]), (Rect{{640, 1780}, {100, 40}}));

  bar.fillMethod = engine::FillMethod::Radial360;
  bar.fillOrigin = 0;
  bar.SetFillAmount(0.5f);  // from the bottom, clockwise: the left half
  const UiDrawList radial = ui.Collect();
  const Rect half = BoundsOf(radial, radial.batches()[0]);
  EXPECT_NEAR(half.min.x, 340, 1e-3f);
  EXPECT_NEAR(half.max().x, 540, 1e-3f);
  // Half a turn covers the left half from bottom to top, so the height stays whole while the width
  // ends at the centre, 540.
  EXPECT_NEAR(half.height(), 40, 1e-3f);
}

TEST(UiCollectorTest, APressedButtonIsDarkerAndAnUnusableOneFaded) {
  Ui ui;
  engine::GameObject& canvas = ui.Canvas("Screen");
  engine::GameObject& next = ui.Element(canvas, "Next", {540, 400}, {300, 120});
  next.AddComponent<engine::Image>().color = {1, 1, 1, 1};
  auto& button = next.AddComponent<engine::Button>();
  ui.world.Step(1.0 / 60);
  // The baseline: a usable button at rest leaves its image's colour as it is.
  EXPECT_EQ(ui.Collect().vertices()[0].color, (engine::Color{1, 1, 1, 1}));
  button.Press();
  const engine::Color pressed = ui.Collect().vertices()[0].color;
  EXPECT_LT(pressed.r, 0.9f);
  // Pressing darkens the colour only; a lower alpha is the mark of a button that cannot be used.
  EXPECT_EQ(pressed.a, 1);
  // Released first, so that the faded look is checked without the pressed one mixed in.
  button.Release();
  button.interactable = false;
  EXPECT_LT(ui.Collect().vertices()[0].color.a, 0.9f);
}

TEST(UiCollectorTest, AChildlessSliderShowsItsValueAndOneWithChildrenIsItsChildren) {
  Ui ui;
  engine::GameObject& canvas = ui.Canvas("Settings");
  engine::GameObject& volume = ui.Element(canvas, "Volume", {540, 960}, {400, 40});
  auto& slider = volume.AddComponent<engine::Slider>();
  slider.SetValue(0.5f);
  const UiDrawList list = ui.Collect();
  ASSERT_EQ(list.vertices().size(), 3u * 6);  // track, fill, handle
  // The handle (the last quad) is centred on the value: halfway along.
  const UiVertex* handle = &list.vertices()[12];
  // The first two vertices are the ends of one horizontal edge, so their mean is the handle's
  // centre. The slider spans x 340 to 740, and half of that way is 540.
  EXPECT_NEAR((handle[0].position.x + handle[1].position.x) * 0.5f, 540, 1e-3f);

  // One child is enough to replace the built-in track, fill and handle, so the count falls from 18
  // vertices to 6.
  ui.Element(volume, "Handle", {200, 20}, {40, 40}).AddComponent<engine::Image>();
  EXPECT_EQ(ui.Collect().vertices().size(), 6u);  // only the content's own handle
}

TEST(UiCollectorTest, CanvasesDrawBySortingOrderGroupsFadeAndHiddenOnesDrawNothing) {
  Ui ui;
  // Created before the HUD but with the higher order, so drawing in creation order would fail the
  // checks below.
  engine::GameObject& top = ui.Canvas("Popup", 10);
  engine::GameObject& bottom = ui.Canvas("HUD", 0);
  ui.Element(top, "Panel", {540, 960}, {500, 500}).AddComponent<engine::Image>().color = {1, 0, 0, 1};
  ui.Element(bottom, "Counter", {100, 100}, {50, 50}).AddComponent<engine::Image>().color = {0, 0, 1, 1};
  // The group sits on the canvas object, and its alpha multiplies that of the elements below it: 1
  // · 0.5 for the panel.
  top.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  engine::GameObject& off = ui.Canvas("Closed", 20);
  ui.Element(off, "Panel", {540, 960}, {500, 500}).AddComponent<engine::Image>();
  off.SetActive(false);

  const UiDrawList list = ui.Collect();
  // Both panels are plain rectangles, yet the different sorting orders keep them in separate
  // batches. The closed canvas would have added a third with order 20.
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.batches()[0].order, 0);
  EXPECT_EQ(list.vertices()[list.batches()[0].first].color.b, 1);
  EXPECT_EQ(list.batches()[1].order, 10);
  EXPECT_FLOAT_EQ(list.vertices()[list.batches()[1].first].color.a, 0.5f);
}

TEST(UiCollectorTest, AScrollViewClipsItsContentToTheViewport) {
  Ui ui;
  engine::GameObject& canvas = ui.Canvas("Shop");
  engine::GameObject& view = ui.Element(canvas, "Scroll", {540, 960}, {600, 300});
  engine::GameObject& viewport = ui.Element(view, "Viewport", {300, 150}, {600, 300});
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.viewport = engine::Ref<engine::RectTransform>(*viewport.GetComponent<engine::RectTransform>());
  // Spans x 840 to 1040, starting at the viewport's right edge. Its batch is still listed: the
  // collector records the clip rectangle and does not drop the element.
  ui.Element(viewport, "Item", {700, 150}, {200, 200}).AddComponent<engine::Image>();
  ui.Element(view, "Title", {300, 350}, {300, 60}).AddComponent<engine::Image>();  // outside the viewport

  const UiDrawList list = ui.Collect();
  // The title is a child of the scroll view but not of the viewport, so it is not clipped, and the
  // change of clipping starts a new batch.
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_TRUE(list.batches()[0].clipped);
  // The viewport fills the scroll view, whose lower left corner is at 540 − 300 = 240 and 960 −
  // 150 = 810.
  EXPECT_EQ(list.batches()[0].clip, (Rect{{240, 810}, {600, 300}}));
  EXPECT_FALSE(list.batches()[1].clipped);
}

TEST(UiCollectorTest, TextsUseTheAtlasAndShareBatchesWithPlainRectangles) {
  Ui ui;
  engine::GameObject& canvas = ui.Canvas("HUD");
  ui.Element(canvas, "Back", {540, 960}, {400, 100}).AddComponent<engine::Image>();
  auto& text = ui.Element(canvas, "Label", {540, 960}, {400, 100}).AddComponent<engine::Text>();
  text.text = "LEVEL 3";
  text.fontSize = 50;
  const UiDrawList list = ui.Collect();
  // One batch is possible because a plain rectangle samples the atlas's white block and so needs
  // no texture of its own. It holds 6 · (1 + 30 + 6) = 222 vertices.
  ASSERT_EQ(list.batches().size(), 1u);
  // The rectangle, then the six glyphs' shadow and four-sided outline under them, then the glyphs.
  EXPECT_EQ(list.batches()[0].count, 6u * (1 + 5 * 6 + 6));
  EXPECT_EQ(list.batches()[0].sprite, nullptr);

  // Dark text on a light button needs no shadow.
  text.color = {0.1f, 0.1f, 0.1f, 1};
  // Only the rectangle and the six glyphs remain: 42 vertices.
  EXPECT_EQ(ui.Collect().batches()[0].count, 6u * (1 + 6));
}

TEST(UiCollectorTest, AWorldSpaceTextIsDrawnWhereTheCameraSeesItsCanvas) {
  Ui ui;
  engine::Camera& camera = testing::AddCamera(ui.world, {0, 1, -10});
  engine::GameObject& popup = ui.world.CreateObject("KillPopup");
  popup.transform().SetPosition({2, 3, 0});
  // Turns canvas units into world units: the 300 by 100 rectangle becomes 3 by 1.
  popup.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  auto& canvas = popup.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::WorldSpace;
  auto& rect = popup.AddComponent<engine::RectTransform>();
  rect.sizeDelta = {300, 100};
  auto& text = popup.AddComponent<engine::Text>();
  text.text = "+10";
  text.fontSize = 60;
  ui.world.Step(1.0 / 60);

  // With no camera there is no place on the screen for a world-space canvas, so nothing is drawn.
  const UiDrawList hidden = ui.Collect(nullptr);
  EXPECT_TRUE(hidden.batches().empty());
  const UiDrawList list = ui.Collect(&camera);
  ASSERT_EQ(list.batches().size(), 1u);
  // The text is 2 right of and 2 above the view axis at a depth of 10, which lands near (873,
  // 1293) in reference pixels.
  const engine::Vec3 expected = camera.WorldToScreenPoint({2, 3, 0});
  const Rect ink = BoundsOf(list, list.batches()[0]);
  EXPECT_NEAR(ink.center().x, expected.x, 6);
  EXPECT_NEAR(ink.center().y, expected.y, 6);
  // 60 canvas units at 0.01 world units each, 10 units away: about 0.6 / (2·tan 30° · 10) of the
  // screen's height.
  EXPECT_NEAR(ink.height(), 1920 * 0.6f / (2 * std::tan(30 * engine::kDegToRad) * 10) * 0.75f, 25);
  // Behind the camera: not drawn.
  popup.transform().SetPosition({0, 1, -20});
  // The camera stands at z = −10 and looks along +z, so this point is 10 units behind it. No step
  // is needed in between: Collect reads the moved transform directly.
  EXPECT_TRUE(ui.Collect(&camera).batches().empty());
}

TEST(UiCollectorTest, AWorldSpaceTextKeepsAReadableSizeAndLiesAtItsDepthScreenTextsInFront) {
  Ui ui;
  engine::Camera& camera = testing::AddCamera(ui.world, {0, 1, -10});
  engine::GameObject& popup = ui.world.CreateObject("KillPopup");
  popup.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  popup.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
  popup.AddComponent<engine::RectTransform>().sizeDelta = {300, 100};
  auto& text = popup.AddComponent<engine::Text>();
  text.text = "+10";
  text.fontSize = 60;
  // A screen canvas collected beside the popup, so that each pass can compare the depths of both
  // kinds of text.
  engine::GameObject& hud = ui.Canvas("Hud");
  ui.world.CreateObject("Label", &hud).AddComponent<engine::Text>().text = "HUD";
  ui.world.Step(1.0 / 60);

  struct Sight {
    float distance;
    float height;  // of the text's ink, reference pixels
    float depth;
  };
  std::vector<Sight> sights;
  for (const float distance : {0.8f, 10.0f, 400.0f}) {
    // On the view axis, with the distance counted from the camera at z = −10, so only the distance
    // changes between passes.
    popup.transform().SetPosition({0, 1, -10 + distance});
    const UiDrawList list = ui.Collect(&camera);
    ASSERT_EQ(list.batches().size(), 2u);
    for (const UiBatch& batch : list.batches()) {
      const float depth = list.vertices()[batch.first].depth;
      // Batches of world-space canvases carry a negative order, which puts them before the screen
      // canvases and tells the two apart here.
      if (batch.order >= 0) {
        EXPECT_EQ(depth, -1) << "a screen canvas lies in front of everything";
        continue;
      }
      sights.push_back({distance, BoundsOf(list, batch).height(), depth});
    }
  }
  // The entries are in the order of the distances: near, middle, far. Plain perspective would make
  // the near text 12.5 times as high as the middle one and the far text a fortieth of it; the
  // limits on size are what the height checks look for.
  ASSERT_EQ(sights.size(), 3u) << "one world-space batch at each distance";
  // Passed close by, it grows only to one and a half times its size; far off it stays half its size.
  EXPECT_LT(sights[0].height, sights[1].height * 1.5f);
  EXPECT_GT(sights[2].height, sights[1].height / 3 * 0.9f);
  // Depth runs from −1 at the near plane to 1 at the far plane, so a text farther off has the
  // larger value and is hidden by what stands before it.
  EXPECT_LE(sights[0].depth, sights[1].depth);
  EXPECT_LT(sights[1].depth, sights[2].depth);
  EXPECT_LE(sights[2].depth, 1);
}

}  // namespace
}  // namespace app::desktop
