// A screen written as content: the scene loader builds it, and its bindings work.
#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/scene/content_builder.h"
#include "engine/scene/resource_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "engine/ui/press_control.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/scratch_dir.h"

namespace engine::ui_test {
namespace {

class UiContent : public UiTest {
 protected:
  void SetUp() override {
    dir = scratch.path();
    std::filesystem::create_directories(dir / "textures");
    // The file holds three letters and not a picture: the tests look at the sprite's path, not at
    // its pixels.
    std::ofstream(dir / "textures" / "bar.png") << "png";
  }
  // The cache lives only as long as this call, so a component that uses a resource later must hold
  // on to it itself. The batch is declared after the cache and therefore ends first, while the
  // cache still exists. The scene name needs no file on disk; it is what errors report.
  void Build(const char* json) {
    ResourceCache cache(dir);
    World::Batch batch(world);
    ContentBuilder(world, cache).BuildScene(nlohmann::json::parse(json), "scenes/Test.json");
  }
  torvex_test::ScratchDir scratch{"torvex-ui-content"};
  std::filesystem::path dir;
};

TEST_F(UiContent, AScreenFromContentPressesAndReportsLikeOneBuiltInCode) {
  Build(R"({"name": "Test", "objects": [
    {"name": "Receiver", "components": [{"type": "UiTestRecorder"}]},
    {"name": "WinCanvas", "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "RectTransform"}],
     "children": [
       {"name": "Next", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 100], "sizeDelta": [-200, 150]},
          {"type": "Image", "color": [0, 1, 0]},
          {"type": "Button", "onClick": [{"target": {"ref": "Receiver"}, "call": "Take", "arg": 2}]}]},
       {"name": "Coins", "components": [{"type": "Text", "text": "+40", "raycastTarget": false}]},
       {"name": "Bar", "components": [
          {"type": "Image", "sprite": {"sprite": "textures/bar.png"}, "filled": true, "fillAmount": 0.25}]},
       {"name": "Switch", "components": [
          {"type": "Slider", "wholeNumbers": true, "value": 1,
           "onValueChanged": [{"target": {"ref": "Receiver"}, "call": "TakeValue"}]}]},
       {"name": "Pages", "components": [
          {"type": "RectTransform"}, {"type": "ScrollRect", "content": {"ref": "WinCanvas/Pages/Strip"},
           "horizontalNormalizedPosition": 0.5, "enabled": false}],
        "children": [{"name": "Strip", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]}]}]}
     ]}
  ]})");
  GameObject* next = world.FindObject("WinCanvas/Next");
  ASSERT_NE(next, nullptr);
  // The anchors span the full width, so 1080 − 200 = 880 remains, centred on x = 540, which puts
  // the left edge at 100.
  EXPECT_EQ(ScreenRectOf(*next), (Rect{{100, 100}, {880, 150}}));
  EXPECT_EQ(FindControlAt(world, {540, 150}), next);

  // No pointer modules are added in this test; PressControl works the button directly, and the
  // bound call arrives with its argument from the content.
  ASSERT_TRUE(PressControl(*next));
  Recorder* recorder = world.FindObject("Receiver")->GetComponent<Recorder>();
  // The whole list is compared, so this also shows that loading the switch with value 1 did not
  // run its onValueChanged call.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Take 2"}));

  EXPECT_EQ(world.FindObject("WinCanvas/Coins")->GetComponent<Text>()->InspectValue(), "+40");
  Image* bar = world.FindObject("WinCanvas/Bar")->GetComponent<Image>();
  EXPECT_EQ(bar->InspectValue(), 0.25f);
  // The build's cache is gone by now, and the image must still have its sprite.
  ASSERT_NE(bar->sprite, nullptr);
  EXPECT_EQ(bar->sprite->path, "textures/bar.png");

  Slider* toggle = world.FindObject("WinCanvas/Switch")->GetComponent<Slider>();
  // The content set 1, so 0 is a real change and the bound call runs.
  toggle->SetValue(0);
  EXPECT_EQ(recorder->calls.back(), "TakeValue " + std::to_string(0.0f));

  ScrollRect* pages = world.FindObject("WinCanvas/Pages")->GetComponent<ScrollRect>();
  EXPECT_FALSE(pages->enabled());
  // A disabled view still keeps the position that its content gave it.
  EXPECT_FLOAT_EQ(pages->horizontalNormalizedPosition(), 0.5f);
  // The reference names a child that comes later in the JSON than the component using it, so the
  // builder can't resolve it while reading from top to bottom.
  EXPECT_EQ(&pages->content->gameObject(), world.FindObject("WinCanvas/Pages/Strip"));
}

// The button's target doesn't exist, and the error has to lead the content's writer to it: the
// scene file, the object's full path, the field and the missing name. The last two are matched in
// part, so the field may carry more detail and the message may be reworded.
TEST_F(UiContent, ABadBindingFailsTheLoadNamingFileObjectAndField) {
  try {
    Build(R"({"name": "Test", "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "Button", "onClick": [{"target": {"ref": "Nobody"}, "call": "Ping"}]}]}
      ]}]})");
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "scenes/Test.json");
    EXPECT_EQ(e.object(), "Canvas/Play");
    EXPECT_NE(e.field().find("onClick"), std::string::npos) << e.field();
    EXPECT_NE(e.message().find("Nobody"), std::string::npos) << e.message();
  }
  // The canvas itself was valid, yet nothing of a failed scene may stay in the world. The second
  // argument makes the search include inactive objects, so a hidden leftover would be found too.
  EXPECT_EQ(world.FindObject("Canvas", true), nullptr);
}

}  // namespace
}  // namespace engine::ui_test
