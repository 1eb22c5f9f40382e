// How a windowed run ends: frames done, a screenshot that cannot be saved, a scene that fails to load,
// the script asking to stop; and the frame callback's place before each step.
#include "app/desktop/desktop_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/core/content_error.h"
#include "engine/core/world.h"
#include "tests/app/desktop/test_display.h"

namespace app::desktop {
namespace {

class CountingModule final : public engine::WorldModule {
 public:
  // Counts steps at their beginning, so the callback can tell how many frames have been stepped
  // before it.
  void FrameBegin(engine::World&) override { ++frames; }
  int frames = 0;
};

class FailingLoad final : public engine::WorldModule {
 public:
  void FrameEnd(engine::World& world) override {
    // Throws in the middle of a run, not at its start, as a scene loaded during play would.
    if (world.time().frameCount == 2) {
      throw engine::ContentError("scenes/Level9.json", "Enemy/Gun", "mesh", "\"tube\" is not a mesh");
    }
  }
};

// The fixed frame time makes game time depend on the number of frames alone, not on the speed of
// the machine.
DesktopOptions Frames(int n) {
  DesktopOptions options;
  options.frames = n;
  options.frameSeconds = 1.0 / 60;
  return options;
}

TEST(DesktopAppTest, RunsTheFramesWithTheCallbackBeforeEachStep) {
  TORVEX_REQUIRE_DISPLAY();
  engine::World world;
  // The world takes ownership of the module; the returned reference stays usable as long as the
  // world lives.
  auto& counter = world.AddModule(std::make_unique<CountingModule>());
  std::vector<std::pair<int, int>> calls;  // (frame index given, frames stepped before it)
  std::ostringstream err;
  DesktopApp app;
  EXPECT_EQ(app.Run(
                Frames(5), world,
                [&](engine::World&, int frame) { calls.emplace_back(frame, counter.frames); }, err),
            0)
      << err.str();
  EXPECT_EQ(counter.frames, 5);
  // Both numbers of a pair agree only if the callback runs before the step; after it, the first
  // pair would be {0, 1}.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
  EXPECT_DOUBLE_EQ(world.time().unscaledTime, 5.0 / 60);
}

TEST(DesktopAppTest, TheFrameRateIsReportedOverTheFramesAfterTheFirstOnes) {
  TORVEX_REQUIRE_DISPLAY();
  // The first run leaves four frames to measure, the second none, so it must say so instead of
  // giving a rate.
  for (const int frames : {kUnmeasuredFrames + 4, kUnmeasuredFrames}) {
    engine::World world;
    DesktopOptions options = Frames(frames);
    options.reportFrameRate = true;
    std::ostringstream err;
    DesktopApp app;
    EXPECT_EQ(app.Run(options, world, {}, err), 0) << err.str();
    if (frames > kUnmeasuredFrames) {
      // The 31 is written out, so this text has to change together with kUnmeasuredFrames.
      EXPECT_NE(err.str().find("torvex: 4 frames from frame 31 on: "), std::string::npos) << err.str();
      EXPECT_NE(err.str().find(" fps ("), std::string::npos) << err.str();
    } else {
      EXPECT_NE(err.str().find("no frame rate"), std::string::npos) << err.str();
    }
  }
}

TEST(DesktopAppTest, TheCallbackCanEndTheRun) {
  TORVEX_REQUIRE_DISPLAY();
  engine::World world;
  auto& counter = world.AddModule(std::make_unique<CountingModule>());
  DesktopApp app;
  std::ostringstream err;
  EXPECT_EQ(app.Run(
                Frames(100), world,
                [&](engine::World&, int frame) {
                  if (frame == 2) app.Quit();
                },
                err),
            0);
  // Quitting does not cancel the step that follows the callback: frames 0, 1 and 2 are all
  // stepped.
  EXPECT_EQ(counter.frames, 3);
}

TEST(DesktopAppTest, AScreenshotThatCannotBeWrittenIsReported) {
  TORVEX_REQUIRE_DISPLAY();
  engine::World world;
  DesktopOptions options = Frames(1);
  // The parent folder does not exist, so the frame is drawn but saving it fails.
  options.screenshotPath = std::filesystem::temp_directory_path() / "torvex-no-such-folder" / "shot.png";
  std::ostringstream err;
  DesktopApp app;
  EXPECT_EQ(app.Run(options, world, {}, err), 1);
  EXPECT_NE(err.str().find("screenshot"), std::string::npos);
}

TEST(DesktopAppTest, ASceneThatFailsToLoadEndsTheRunNamingTheMistake) {
  TORVEX_REQUIRE_DISPLAY();
  engine::World world;
  world.AddModule(std::make_unique<FailingLoad>());
  std::ostringstream err;
  DesktopApp app;
  // A content error ends the run with 2, apart from the 1 of a failed screenshot.
  EXPECT_EQ(app.Run(Frames(10), world, {}, err), 2);
  EXPECT_NE(err.str().find("scenes/Level9.json"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("Enemy/Gun"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace app::desktop
