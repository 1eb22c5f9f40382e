// The level progress display: the level text, the 20 stage markers, the world pictures that repeat
// after the last world, hiding on a shot, and the current marker's fill animation.
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/save_manager.h"
#include "game/screens/level_display_manager.h"
#include "tests/game/home_screens/home_test_support.h"

namespace {

using Torvex::LevelDisplayManager;
using Torvex::SaveManager;
using Torvex::StageIcon;

// Checks what the level display shows for a saved level and how it reacts to shots and to its fill
// animation. AddDisplay builds the object tree by hand, a frame then lets the display read the
// level from SaveManager, and Markers and WorldShown turn the result into a short string and a
// picture index. The level and any change to the pictures are therefore set before that first
// frame.
class LevelDisplayTest : public home_test::HomeTest {
 protected:
  // The display as its template holds it: 20 markers with hidden fill and current marks, and three
  // world pictures.
  LevelDisplayManager& AddDisplay() {
    auto& root = world->CreateObject("LevelDisplayCanvas");
    auto& display = root.AddComponent<LevelDisplayManager>();
    auto& content = Child(root, "Content", true);
    display.content = &content;
    display.levelDisplay = &Child(content, "LevelText", true).AddComponent<engine::Text>();
    for (int i = 0; i < 20; ++i) {
      auto& marker = Child(content, "Stage" + std::to_string(i + 1), true);
      auto& icon = marker.AddComponent<StageIcon>();
      icon.fill = &Child(marker, "Fill", false);
      icon.current = &Child(marker, "Current", false);
      display.stageIcons.emplace_back(&icon);
    }
    display.currentWorld = &Child(content, "CurrentWorld", true).AddComponent<engine::Image>();
    display.nextWorld = &Child(content, "NextWorld", true).AddComponent<engine::Image>();
    for (const char* name : {"city", "desert", "snow"}) {
      display.worldSprites.push_back(home_test::MakeSprite(std::string("textures/worlds/") + name + ".png"));
    }
    return display;
  }
  // Each marker as "F" (done), "C" (current) or "." (to come).
  static std::string Markers(const LevelDisplayManager& display) {
    std::string out;
    for (const auto& icon : display.stageIcons) {
      const bool fill = icon->fill->activeSelf();
      const bool current = icon->current->activeSelf();
      // Both marks shown at once is no valid state; the question mark makes such a marker fail the
      // string comparison.
      out += fill && current ? '?' : fill ? 'F' : current ? 'C' : '.';
    }
    return out;
  }
  static int WorldShown(const LevelDisplayManager& display, const engine::Image& image) {
    for (std::size_t i = 0; i < display.worldSprites.size(); ++i) {
      if (image.sprite == display.worldSprites[i]) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(LevelDisplayTest, MarkersAndWorldsFollowTheLevelBeingPlayed) {
  struct Case {
    int level;
    int index;
    int currentWorld, nextWorld;
  };
  // The index is (level - 1) % 20 and the world ((level - 1) / 20) % 3. Level 55 gives 54 % 20 =
  // 14 and world 2, whose next wraps to 0; level 81 gives index 0 and 80 / 20 = 4, so world 1 and
  // then 2.
  const Case cases[] = {
      {1, 0, 0, 1},  {2, 1, 0, 1},   {20, 19, 0, 1}, {21, 0, 1, 2}, {40, 19, 1, 2},
      {41, 0, 2, 0}, {55, 14, 2, 0}, {60, 19, 2, 0}, {61, 0, 0, 1}, {81, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    TearDown();
    SetUp();
    SaveManager::SetHighestLevel(c.level);
    LevelDisplayManager& display = AddDisplay();
    Frames(1);
    EXPECT_EQ(display.levelDisplay->text, "Level " + std::to_string(c.level));
    EXPECT_EQ(display.currentLevelIndex, c.index);
    // Index 14 gives fourteen F, one C and five dots, 20 characters in all.
    EXPECT_EQ(Markers(display), std::string(c.index, 'F') + "C" + std::string(19 - c.index, '.'));
    EXPECT_EQ(WorldShown(display, *display.currentWorld), c.currentWorld);
    EXPECT_EQ(WorldShown(display, *display.nextWorld), c.nextWorld);
  }
}

TEST_F(LevelDisplayTest, ADamagedLevelNumberStillLandsOnAMarkerAndAWorld) {
  // In C++ the remainder of a negative number is negative, -6 % 20 being -6 for level -5, so the
  // display has to bring it into range. Only the range is checked, not which marker is used.
  for (int level : {0, -5}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TearDown();
    SetUp();
    SaveManager::SetHighestLevel(level);
    LevelDisplayManager& display = AddDisplay();
    Frames(1);
    EXPECT_GE(display.currentLevelIndex, 0);
    EXPECT_LT(display.currentLevelIndex, 20);
    EXPECT_GE(WorldShown(display, *display.currentWorld), 0);
  }
}

TEST_F(LevelDisplayTest, WithOneWorldPictureBothPicturesShowIt) {
  SaveManager::SetHighestLevel(30);
  LevelDisplayManager& display = AddDisplay();
  // Level 30 lies in the second world, index 1, which with a single picture has to wrap to 0, as
  // does the next.
  display.worldSprites.resize(1);
  Frames(1);
  EXPECT_EQ(WorldShown(display, *display.currentWorld), 0);
  EXPECT_EQ(WorldShown(display, *display.nextWorld), 0);
}

TEST_F(LevelDisplayTest, ANormalOrAGoldenShotHidesTheDisplay) {
  for (bool golden : {false, true}) {
    SCOPED_TRACE(golden ? "golden bullet" : "bullet");
    TearDown();
    SetUp();
    auto& lm = AddLevelManager();
    LevelDisplayManager& display = AddDisplay();
    Frames(1);
    ASSERT_TRUE(display.content->activeSelf());
    golden ? lm.OnGoldenBulletShot() : lm.OnBulletShot();
    // No frame runs after the shot, so the display has to hide within the call itself.
    EXPECT_FALSE(display.content->activeSelf());
  }
}

TEST_F(LevelDisplayTest, TheFillAnimationBlinksTheCurrentMarkerFiveTimesThenFillsIt) {
  SaveManager::SetHighestLevel(4);
  LevelDisplayManager& display = AddDisplay();
  Frames(1);
  StageIcon& icon = *display.stageIcons[3];
  engine::InvokeOperation(display, "FillCurrentLevelIcon", nullptr);

  // The current mark's states as they change, frame by frame, until the marker is filled.
  const double t0 = world->time().time;
  // The first state is read right after the call, before a frame runs: the expected leading 0
  // means the mark is switched off at once.
  std::string seen = icon.current->activeSelf() ? "1" : "0";
  while (!icon.fill->activeSelf() && world->time().time - t0 < 3) {
    world->Step(level_test::kFrame);
    const char state = icon.current->activeSelf() ? '1' : '0';
    // Only changes are appended, and the frame in which the marker fills is left out, since the
    // current mark goes dark then and would add a sixth 0.
    if (!icon.fill->activeSelf() && state != seen.back()) seen += state;
  }
  EXPECT_EQ(seen, "0101010101") << "five blinks";
  // Ten waits of 0.12 s, each resumed at the first frame past its end.
  const double lasted = world->time().time - t0;
  // The small allowance absorbs rounding in the summed frame times; the upper bound grants each
  // wait one frame of overrun.
  EXPECT_GE(lasted, 1.2 - 1e-6);
  EXPECT_LT(lasted, 1.2 + 10 * level_test::kFrame);
  EXPECT_TRUE(icon.fill->activeSelf());
  EXPECT_FALSE(icon.current->activeSelf());
  EXPECT_EQ(Markers(display), "FFFF................");
}

}  // namespace
