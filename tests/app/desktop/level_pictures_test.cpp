// Pictures of every shipped level, drawn small and at a fixed frame time: what a player must see.
// Before the shot the world fills the screen (sky, ground, scenery: never the clear colour), every
// enemy stands inside the view, the shooter seen over his shoulder covers at most an eighth of it, and
// enemies read in other colours than civilians, and the prompt reads on every world; in flight the
// bullet shows where the camera projects it. Each picture is a handful of frames at 270×480.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.h"
#include "app/desktop/look.h"
#include "app/runtime/game_runtime.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "game/shooter/bullet_controller.h"
#include "game/world/civilian_controller.h"
#include "game/world/enemy_controller.h"
#include "tests/app/desktop/screenshot_picture.h"
#include "tests/app/desktop/test_display.h"
#include "tests/support/scratch_dir.h"

namespace app::desktop {
namespace {

using testing::Picture;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kPreShotFrames = 8;

struct ScreenPoint {
  bool inFront = false;
  float x = 0, y = 0;  // picture pixels, origin top left
};

class LevelPictures : public ::testing::Test {
 protected:
  void Load(const std::string& level) {
    world_ = app::CreateGameWorld({});
    auto* scenes = world_->GetModule<engine::SceneManager>();
    ASSERT_NE(scenes, nullptr);
    ASSERT_TRUE(scenes->CanLoad(level)) << level;
    scenes->LoadSceneNow(level);
  }

  // Runs `frames` frames in a window and reads the last one back. `beforeStep` feeds input.
  Picture Shoot(int frames, const FrameCallback& beforeStep = {}) {
    DesktopOptions options;
    options.frames = frames;
    options.frameSeconds = 1.0 / 60;
    options.width = kWidth;
    options.height = kHeight;
    options.screenshotPath = scratch_.path() / ("shot" + std::to_string(++shots_) + ".png");
    std::ostringstream err;
    DesktopApp app;
    EXPECT_EQ(app.Run(options, *world_, beforeStep, err), 0) << err.str();
    return Picture::Load(options.screenshotPath);
  }

  static ScreenPoint Project(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return {};
    const engine::Vec3 s = camera->WorldToScreenPoint(world);
    return {s.z > camera->nearClipPlane, s.x * kWidth / engine::kReferenceWidth,
            kHeight - s.y * kHeight / engine::kReferenceHeight};
  }
  static bool Inside(const ScreenPoint& p) {
    return p.inFront && p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight;
  }
  static engine::Vec3 TorsoOf(const engine::GameObject& character) {
    const engine::GameObject* spine = character.FindChild("Body/Spine");
    return spine != nullptr ? spine->transform().position() : character.transform().position();
  }

  std::vector<std::string> Levels() const {
    std::vector<std::string> out;
    auto world = app::CreateGameWorld({});
    const auto* scenes = world->GetModule<engine::SceneManager>();
    for (int i = 0; i < scenes->sceneCountInBuildSettings(); ++i) {
      const std::string name = scenes->SceneNameAt(i);
      if (name.rfind("Level", 0) == 0) out.push_back(name);
    }
    return out;
  }

  torvex_test::ScratchDir scratch_{"torvex-pictures"};
  int shots_ = 0;
  std::unique_ptr<engine::World> world_;
};

int DifferingPixels(const Picture& a, const Picture& b) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
    const int d = std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                  std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
    if (d > 24) ++n;
  }
  return n;
}

TEST_F(LevelPictures, EveryLevelFillsTheScreenWithItsWorldAndShowsEveryEnemy) {
  TORVEX_REQUIRE_DISPLAY();
  const std::vector<std::string> levels = Levels();
  ASSERT_GE(levels.size(), 6u);
  const auto clear = Palette::kLetterbox;
  const auto near = [](unsigned char v, float c) { return std::abs(v - c * 255) < 1.0f; };
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    Load(level);
    const Picture shot = Shoot(kPreShotFrames);
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    // A hole in the world is a patch of the clear colour; a dark limb in shadow may match it in a
    // pixel or two.
    const auto isClear = [&](int x, int y) {
      const unsigned char* p = &shot.rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      return near(p[0], clear.r) && near(p[1], clear.g) && near(p[2], clear.b);
    };
    int holes = 0, firstX = 0, firstY = 0;
    for (int y = 1; y + 1 < kHeight; ++y) {
      for (int x = 1; x + 1 < kWidth; ++x) {
        bool patch = true;
        for (int d = 0; d < 9 && patch; ++d) patch = isClear(x + d % 3 - 1, y + d / 3 - 1);
        if (patch && holes++ == 0) firstX = x, firstY = y;
      }
    }
    EXPECT_EQ(holes, 0) << "patches of the clear colour, the first at " << firstX << ", " << firstY
                        << ": the world has a hole";
    // The sky at the top is a sky: blue or warm, bright, never a flat grey.
    const engine::Color sky = shot.Around(kWidth / 2, 4, 3);
    EXPECT_GT(testing::Luminance(sky), 0.45f);
    EXPECT_GT(std::max({sky.r, sky.g, sky.b}) - std::min({sky.r, sky.g, sky.b}), 0.08f) << "a grey sky";

    const auto enemies = world_->FindAll<Torvex::EnemyController>();
    ASSERT_FALSE(enemies.empty());
    for (const Torvex::EnemyController* enemy : enemies) {
      const ScreenPoint p = Project(TorsoOf(enemy->gameObject()));
      EXPECT_TRUE(Inside(p)) << enemy->gameObject().name() << " at " << p.x << ", " << p.y;
    }
  }
}

TEST_F(LevelPictures, BeforeTheShotTheShooterCoversAtMostAnEighthOfTheScreen) {
  TORVEX_REQUIRE_DISPLAY();
  for (const char* level : {"Level1", "Level4"}) {
    SCOPED_TRACE(level);
    Load(level);
    const Picture with = Shoot(kPreShotFrames);
    Load(level);
    const Picture without = Shoot(kPreShotFrames, [](engine::World& world, int frame) {
      if (frame != kPreShotFrames - 1) return;
      if (engine::GameObject* player = world.FindObject("Player")) player->SetActive(false);
    });
    const double share = static_cast<double>(DifferingPixels(with, without)) / (kWidth * kHeight);
    EXPECT_GT(share, 0.01) << "the shooter is not in the picture";
    EXPECT_LE(share, 0.12);
  }
}

TEST_F(LevelPictures, InFlightTheBulletShowsWhereTheCameraProjectsIt) {
  TORVEX_REQUIRE_DISPLAY();
  Load("Level1");
  constexpr int kFrames = 16;
  const Picture shot = Shoot(kFrames, [](engine::World& world, int frame) {
    auto* input = world.GetModule<engine::Input>();
    if (frame == 2) input->FeedPointerDown({540, 900});
    if (frame == 3) input->FeedPointerUp({540, 900});
  });
  const Torvex::BulletController* controller = world_->Find<Torvex::BulletController>();
  ASSERT_NE(controller, nullptr);
  // Nothing moves after the last frame is drawn: this is where it was drawn.
  const ScreenPoint bullet = Project(controller->transform().position());
  ASSERT_TRUE(Inside(bullet)) << bullet.x << ", " << bullet.y;
  // Bright and warm at its point: the glowing bullet, not the street behind it.
  const engine::Color c = shot.Around(static_cast<int>(bullet.x), static_cast<int>(bullet.y), 1);
  EXPECT_GT(testing::Luminance(c), 0.6f) << c.r << " " << c.g << " " << c.b;
  EXPECT_GT(c.r, c.b + 0.1f);
}

TEST_F(LevelPictures, EnemiesAndCiviliansWearDifferentColours) {
  TORVEX_REQUIRE_DISPLAY();
  Load("Level4");
  const Picture shot = Shoot(kPreShotFrames);
  const auto* civilian = world_->Find<Torvex::CivilianController>();
  ASSERT_NE(civilian, nullptr) << "Level4 has a civilian";
  const ScreenPoint c = Project(TorsoOf(civilian->gameObject()));
  ASSERT_TRUE(Inside(c));
  const engine::Color civilianColour = shot.Around(static_cast<int>(c.x), static_cast<int>(c.y), 1);
  int enemiesSeen = 0;
  for (const Torvex::EnemyController* enemy : world_->FindAll<Torvex::EnemyController>()) {
    const ScreenPoint e = Project(TorsoOf(enemy->gameObject()));
    if (!Inside(e)) continue;
    const engine::Color enemyColour = shot.Around(static_cast<int>(e.x), static_cast<int>(e.y), 1);
    if (enemyColour.r < enemyColour.b + 0.2f) continue;  // behind cover
    ++enemiesSeen;
    EXPECT_GT(civilianColour.b, civilianColour.r + 0.15f) << "the civilian reads blue";
    const float distance = std::abs(enemyColour.r - civilianColour.r) +
                           std::abs(enemyColour.g - civilianColour.g) +
                           std::abs(enemyColour.b - civilianColour.b);
    EXPECT_GT(distance, 0.5f) << enemy->gameObject().name();
  }
  EXPECT_GT(enemiesSeen, 0) << "no enemy torso in sight";
}

// The prompt reads on every world: on the city's dark road and on the snow's white, the brightest and
// darkest pixels of its rectangle (the letters and their outline) stand at least 3:1 apart.
TEST_F(LevelPictures, ThePromptReadsOnEveryWorld) {
  TORVEX_REQUIRE_DISPLAY();
  for (const char* level : {"Level1", "Level3", "Level5"}) {
    SCOPED_TRACE(level);
    Load(level);
    const Picture shot = Shoot(kPreShotFrames);
    const engine::GameObject* hint = world_->FindObject("TapToShootCanvas/TapToShoot/Hint");
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->activeInHierarchy()) << "the prompt shows before the shot";
    const engine::Rect r = engine::ScreenRectOf(*hint);  // reference pixels, origin bottom left
    std::vector<float> lum;
    const int x0 = static_cast<int>(r.min.x * kWidth / engine::kReferenceWidth);
    const int x1 = static_cast<int>(r.max().x * kWidth / engine::kReferenceWidth);
    const int y0 = static_cast<int>(kHeight - r.max().y * kHeight / engine::kReferenceHeight);
    const int y1 = static_cast<int>(kHeight - r.min.y * kHeight / engine::kReferenceHeight);
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
        lum.push_back(testing::Luminance(shot.Around(x, y, 0)));
    }
    ASSERT_GT(lum.size(), 100u);
    std::sort(lum.begin(), lum.end());
    const float dark = lum[lum.size() * 3 / 100], light = lum[lum.size() * 97 / 100];
    EXPECT_GE((light + 0.05f) / (dark + 0.05f), 3.0f) << "light " << light << ", dark " << dark;
  }
}

}  // namespace
}  // namespace app::desktop
