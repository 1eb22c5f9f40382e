// The game in a window under a (virtual) display: the saved frame shows the enemy where the camera
// projects it, slow motion grades the view, sprites come from the content folder.
#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <sstream>

#include <stb/stb_image_write.h>

#include "app/desktop/desktop_app.h"
#include "engine/core/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/app/desktop/desktop_test_scene.h"
#include "tests/app/desktop/screenshot_picture.h"
#include "tests/app/desktop/test_display.h"
#include "tests/support/scratch_dir.h"

namespace app::desktop {
namespace {

using engine::Vec3;

using testing::Luminance;
using testing::Picture;

// gtest builds a new fixture for each test, so the pictures one test saves under names such as
// normal.png go into the directory object made for that test alone.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<torvex_test::ScratchDir>("torvex-screenshot");
    dir_ = scratch_->path();
  }
  // Created in SetUp and held until the fixture is destroyed, so it outlives each run and the
  // pictures read back from dir_.
  std::unique_ptr<torvex_test::ScratchDir> scratch_;

  // A camera looking along +z at a red enemy box; `timeScale` as the game would set it.
  Picture Shoot(const char* name, float timeScale, Vec3& enemyOnScreen) {
    // World, camera and app are new for each shot, so two shots in one test differ only in their
    // time scale.
    engine::World world;
    world.AddModule(std::make_unique<engine::Input>());
    world.SetTimeScale(timeScale);
    engine::Camera& camera = testing::AddCamera(world, {0, 1.6f, -6}, engine::Quat::Euler(8, 0, 0));
    testing::AddSun(world);
    const Vec3 enemy{0.8f, 1, 0};
    testing::AddMesh(world, "Enemy", engine::MeshKind::Box, enemy, &testing::kEnemyRed, "Enemy");
    DesktopOptions options;
    // The same frame count and frame length for each shot, so a difference between pictures does
    // not come from how long the run took.
    options.frames = 3;
    options.frameSeconds = 1.0 / 60;
    options.screenshotPath = dir_ / name;
    std::ostringstream err;
    DesktopApp app;
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function. After
    // a failed run the caller's size check stops the test.
    EXPECT_EQ(app.Run(options, world, {}, err), 0) << err.str();
    // Worked out while the camera still exists, and in reference pixels with the origin at the
    // bottom left; callers convert it to picture pixels.
    enemyOnScreen = camera.WorldToScreenPoint(enemy);
    return Picture::Load(options.screenshotPath);
  }

  std::filesystem::path dir_;
};

TEST_F(ScreenshotTest, TheEnemyIsRedWhereTheCameraProjectsIt) {
  TORVEX_REQUIRE_DISPLAY();
  Vec3 enemy;
  const Picture shot = Shoot("normal.png", 1, enemy);
  // Checked first and fatally: a picture that failed to load has no pixels, and Around would index
  // into an empty vector.
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);
  // The count looks at each 97th pixel, about 5,300 of the 518,400.
  EXPECT_GT(shot.DistinctColours(), 20u) << "the frame is blank";
  // Reference pixels (origin bottom left) to the half-size window's pixels (origin top left).
  const int x = static_cast<int>(enemy.x / 2), y = static_cast<int>(960 - enemy.y / 2);
  // Halving fits the 1080 by 1920 reference to the window, and subtracting from 960 flips y:
  // reference (760, 1020) becomes pixel (380, 450). Around averages 7 by 7 pixels there.
  const engine::Color c = shot.Around(x, y);
  EXPECT_GT(c.r, 0.45f) << "at " << x << "," << y;
  // Bounded as a share of red, so lighting may change the brightness: with red at 0.6, green and
  // blue must each stay below 0.21.
  EXPECT_LT(c.g, c.r * 0.35f);
  EXPECT_LT(c.b, c.r * 0.35f);
  // The sky above is not red.
  const engine::Color sky = shot.Around(270, 40);
  EXPECT_GT(sky.b, sky.r);
}

TEST_F(ScreenshotTest, SlowMotionTintsTheViewAndDarkensItsEdges) {
  TORVEX_REQUIRE_DISPLAY();
  Vec3 enemy;
  const Picture normal = Shoot("normal.png", 1, enemy);
  const Picture slow = Shoot("slow.png", 0.12f, enemy);
  ASSERT_EQ(slow.width, 540);
  // The top left and bottom right corners, 12 pixels in from the edges. A radius of 6 averages 13
  // by 13 pixels and stays inside the frame.
  for (const auto& [x, y] : {std::pair{12, 12}, std::pair{528, 948}}) {
    const engine::Color cornerNormal = normal.Around(x, y, 6);
    const engine::Color cornerSlow = slow.Around(x, y, 6);
    EXPECT_LT(Luminance(cornerSlow), Luminance(cornerNormal) - 0.2f) << x << "," << y;
    EXPECT_GT(cornerSlow.b, cornerSlow.r);
  }
  // The enemy still reads red in slow motion.
  const engine::Color c = slow.Around(static_cast<int>(enemy.x / 2), static_cast<int>(960 - enemy.y / 2));
  // Looser than in the normal shot, where red must be nearly three times green and blue, because
  // the slow-motion tint adds blue to the enemy as well.
  EXPECT_GT(c.r, c.g * 1.8f);
  EXPECT_GT(c.r, c.b * 1.5f);
}

TEST_F(ScreenshotTest, SpritesAreReadFromTheContentFolderAndAMissingOneDrawsPlain) {
  TORVEX_REQUIRE_DISPLAY();
  // A content folder with one picture: green on top, blue below.
  const std::filesystem::path content = dir_ / "content";
  std::filesystem::create_directories(content / "textures");
  std::vector<unsigned char> pixels(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    // The writer takes rows from the top down, so the first 32 pixels are rows 0 to 3, the upper
    // half.
    const bool top = i < 32;
    pixels[i * 4 + 0] = 0;
    pixels[i * 4 + 1] = top ? 255 : 0;
    pixels[i * 4 + 2] = top ? 0 : 255;
    pixels[i * 4 + 3] = 255;
  }
  // The last argument is the row stride, 32 bytes for 8 RGBA pixels. The writer returns 0 on
  // failure.
  ASSERT_NE(stbi_write_png((content / "textures/flag.png").string().c_str(), 8, 8, 4, pixels.data(), 8 * 4),
            0);

  engine::World world;
  engine::GameObject& canvas = world.CreateObject("HUD");
  canvas.AddComponent<engine::Canvas>();
  // The sprite carries only a path relative to the content folder; the picture itself is found
  // during the run.
  const auto add = [&](const char* name, engine::Vec2 centre, const char* sprite) {
    engine::GameObject& o = world.CreateObject(name, &canvas);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = centre;
    rect.sizeDelta = {400, 400};
    o.AddComponent<engine::Image>().sprite = std::make_shared<engine::Sprite>(sprite);
  };
  // The flag covers reference x 100 to 500 and the missing one 580 to 980, so neither can colour
  // the other's sample.
  add("Flag", {300, 1400}, "textures/flag.png");
  add("Missing", {780, 500}, "textures/missing.png");
  DesktopOptions options;
  options.frames = 2;
  options.frameSeconds = 1.0 / 60;
  options.screenshotPath = dir_ / "sprites.png";
  options.contentDir = content;
  std::ostringstream err;
  DesktopApp app;
  ASSERT_EQ(app.Run(options, world, {}, err), 0) << err.str();
  const Picture shot = Picture::Load(options.screenshotPath);
  // Reference (300, 1400 ± 100) is window (150, 960 − 700 ± 50), top left origin.
  const engine::Color top = shot.Around(150, 260 - 50);
  // The flag is 200 window pixels high, so 50 above and below its centre is the middle of each
  // half, clear of the seam where filtering mixes green and blue.
  const engine::Color bottom = shot.Around(150, 260 + 50);
  EXPECT_GT(top.g, 0.8f);
  EXPECT_LT(top.b, 0.2f);
  EXPECT_GT(bottom.b, 0.8f);
  EXPECT_LT(bottom.g, 0.2f);
  // Reference (780, 500) is window (390, 710). The image keeps its default colour, so a plain
  // rectangle shows there as near white.
  const engine::Color plain = shot.Around(390, 960 - 250);
  EXPECT_GT(plain.r, 0.9f);
  EXPECT_GT(plain.g, 0.9f);
  EXPECT_GT(plain.b, 0.9f);
}

}  // namespace
}  // namespace app::desktop
