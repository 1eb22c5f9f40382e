/*
 * Checks how UI components meet content: fields bound from JSON, values shown by inspection, type
 * names in the registry and sprites loaded from a folder. The tests work on components or on a
 * cache directly, with no canvas or pointer input.
 */
#include <filesystem>
#include <fstream>

#include "engine/scene/resource_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/scratch_dir.h"

namespace engine::ui_test {
namespace {

using Graphics = UiTest;

TEST_F(Graphics, InspectReadsATextsStringAndAnImagesFill) {
  GameObject& o = world.CreateObject("Hud");
  Text& text = o.AddComponent<Text>();
  Image& bar = o.AddComponent<Image>();
  // The number 5 stands for MiddleRight, and a colour given as three numbers gets an alpha of 1.
  Bind(text, R"({"text": "3/5", "fontSize": 48, "alignment": 5, "color": [1, 0, 0]})");
  Bind(bar, R"({"fillAmount": 1.5, "filled": true})");
  EXPECT_EQ(text.InspectValue(), "3/5");
  EXPECT_EQ(text.alignment, TextAnchor::MiddleRight);
  EXPECT_EQ(text.color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1);  // kept in 0…1, from content as from code
  bar.SetFillAmount(0.4f);
  // The f suffix matters: the float nearest to 0.4 is not equal to the double 0.4.
  EXPECT_EQ(bar.InspectValue(), 0.4f);
  EXPECT_EQ(InspectComponent(bar, "fillAmount"), 0.4f);

  // What `inspect` shows for fields that refer to them.
  EXPECT_EQ(FieldCodec<Ref<Text>>::Inspect(Ref<Text>(text)), "3/5");
  EXPECT_EQ(FieldCodec<Ref<Image>>::Inspect(Ref<Image>(bar)), 0.4f);
  EXPECT_EQ(FieldCodec<std::vector<Ref<Text>>>::Inspect({Ref<Text>(text)}), nlohmann::json::array({"3/5"}));
}

TEST_F(Graphics, EveryUiTypeIsRegisteredUnderItsContentName) {
  for (const char* name : {"Canvas", "CanvasGroup", "RectTransform", "Text", "Image", "Button", "Slider",
                           "ScrollRect", "Scrollbar"}) {
    const TypeInfo* type = TypeRegistry::Get().Find(name);
    // Fatal on purpose, as the next line reads through the pointer. It also means that the
    // Find("Button") and Find("ScrollRect") results dereferenced after the loop are not null.
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(type->isComponent()) << name;
  }
  const TypeInfo& button = *TypeRegistry::Get().Find("Button");
  for (const char* field : {"onClick", "interactable", "onPressed", "onReleased", "enabled"}) {
    EXPECT_NE(button.FindField(field), nullptr) << field;
  }
  const TypeInfo& scroll = *TypeRegistry::Get().Find("ScrollRect");
  for (const char* field : {"horizontalNormalizedPosition", "elasticity", "enabled", "content"}) {
    EXPECT_NE(scroll.FindField(field), nullptr) << field;
  }
}

TEST_F(Graphics, ContentCanSwitchAUiComponentOff) {
  Image& image = world.CreateObject("Icon").AddComponent<Image>();
  Bind(image, R"({"enabled": false})");
  EXPECT_FALSE(image.enabled());
  EXPECT_EQ(InspectComponent(image, "enabled"), false);
}

TEST_F(Graphics, PicturesLoadFromContentOnlyWhenTheFileExists) {
  const torvex_test::ScratchDir scratch("torvex-ui-graphic");
  const std::filesystem::path dir = scratch.path();
  std::filesystem::create_directories(dir / "textures");
  // The file holds three letters and no picture, so the successful load below shows that loading
  // does not decode the image. The temporary stream closes at the end of the statement, which puts
  // the text on disk before the cache looks.
  std::ofstream(dir / "textures" / "coin.png") << "png";
  std::ofstream(dir / "textures" / "notes.txt") << "text";
  ResourceCache cache(dir);

  auto coin = cache.Load<Sprite>("textures/coin.png");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->ResourceName(), "textures/coin.png");
  EXPECT_EQ(cache.Load<Sprite>("textures/coin.png"), coin);  // shared
  // A file that is absent, one that exists but is no picture by its extension, and a path that
  // climbs out of the content folder are refused alike.
  for (const char* bad : {"textures/missing.png", "textures/notes.txt", "../coin.png"}) {
    EXPECT_THROW(cache.Load<Sprite>(bad), ContentError) << bad;
  }
}

}  // namespace
}  // namespace engine::ui_test
