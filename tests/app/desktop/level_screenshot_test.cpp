// Level1 in the window: before the shot the enemies stand red where the camera projects them; in
// flight the slow-motion grade darkens the view's corners.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/desktop/desktop_app.h"
#include "app/runtime/game_runtime.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/media/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "tests/app/desktop/screenshot_picture.h"
#include "tests/app/desktop/test_display.h"
#include "tests/support/scratch_dir.h"

namespace app::desktop {
namespace {

using testing::Picture;

class LevelScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    world_ = app::CreateGameWorld({});
    auto* scenes = world_->GetModule<engine::SceneManager>();
    ASSERT_NE(scenes, nullptr);
    ASSERT_TRUE(scenes->CanLoad("Level1")) << "Level1 is not in the content's build list";
    scenes->LoadSceneNow("Level1");
  }

  int Run(int frames, const char* file, const FrameCallback& script = {}) {
    DesktopOptions options;
    options.frames = frames;
    options.frameSeconds = 1.0 / 60;
    options.screenshotPath = dir_ / file;
    std::ostringstream err;
    DesktopApp app;
    const int status = app.Run(options, *world_, script, err);
    EXPECT_EQ(status, 0) << err.str();
    return status;
  }

  // Where the camera puts each enemy torso in front of it, in the half-size window's pixels.
  std::vector<std::pair<int, int>> EnemiesOnScreen() const {
    std::vector<std::pair<int, int>> out;
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return out;
    for (const auto* mesh : world_->FindAll<engine::MeshRenderer>()) {
      // The tag sits on the character's root; its meshes are children.
      bool enemy = false;
      for (const engine::GameObject* o = &mesh->gameObject(); o != nullptr && !enemy; o = o->parent()) {
        enemy = o->CompareTag("Enemy");
      }
      if (!enemy) continue;
      // The torso wears the enemy's colour (the head is skin, the legs dark).
      const engine::GameObject* limb = mesh->gameObject().parent();
      if (limb == nullptr || limb->name() != "Spine") continue;
      const engine::Vec3 s = camera->WorldToScreenPoint(mesh->transform().position());
      if (s.z <= camera->nearClipPlane || s.x < 0 || s.y < 0 || s.x > 1080 || s.y > 1920) continue;
      out.emplace_back(static_cast<int>(s.x / 2), static_cast<int>(960 - s.y / 2));
    }
    return out;
  }

  torvex_test::ScratchDir scratch_{"torvex-level-shot"};
  std::filesystem::path dir_;
  std::unique_ptr<engine::World> world_;
};

TEST_F(LevelScreenshotTest, BeforeTheShotTheEnemiesStandRedWhereTheCameraSeesThem) {
  TORVEX_REQUIRE_DISPLAY();
  ASSERT_EQ(Run(20, "level1.png"), 0);
  const Picture shot = Picture::Load(dir_ / "level1.png");
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);
  EXPECT_GT(shot.DistinctColours(), 20u) << "the frame is blank";
  const auto enemies = EnemiesOnScreen();
  ASSERT_FALSE(enemies.empty()) << "no enemy in front of the camera";
  int red = 0;
  for (const auto& [x, y] : enemies) {
    const engine::Color c = shot.Around(x, y, 2);
    if (c.r > c.g * 1.6f && c.r > c.b * 1.6f) ++red;
  }
  // Some may stand behind cover; most must show.
  EXPECT_GE(red * 2, static_cast<int>(enemies.size()))
      << red << " of " << enemies.size() << " enemies read red";
}

TEST_F(LevelScreenshotTest, InFlightTheSlowMotionGradeDarkensTheCorners) {
  TORVEX_REQUIRE_DISPLAY();
  ASSERT_EQ(Run(20, "before.png"), 0);
  const Picture before = Picture::Load(dir_ / "before.png");
  // A tap on the middle of the screen fires; the world slows down while the bullet flies.
  const auto tap = [](engine::World& world, int frame) {
    auto* input = world.GetModule<engine::Input>();
    if (frame == 2) input->FeedPointerDown({540, 900});
    if (frame == 3) input->FeedPointerUp({540, 900});
  };
  ASSERT_EQ(Run(30, "flight.png", tap), 0);
  ASSERT_LT(world_->timeScale(), 1) << "the tap did not fire the bullet: the world never slowed down";
  const Picture flight = Picture::Load(dir_ / "flight.png");
  for (const auto& [x, y] : {std::pair{12, 12}, std::pair{528, 948}}) {
    EXPECT_LT(testing::Luminance(flight.Around(x, y, 6)), testing::Luminance(before.Around(x, y, 6)) - 0.15f)
        << x << "," << y;
  }
}

}  // namespace
}  // namespace app::desktop
