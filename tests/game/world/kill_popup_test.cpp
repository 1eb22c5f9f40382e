// The kill popup: it rises and fades within a second of real time, in slow motion too, and the live
// shot's popups go when the kill-cam starts while the replay's own stay.
#include "game/world/kill_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/media/camera.h"
#include "engine/media/media_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "game/world/horde_mode_controller.h"
#include "game/world/world_types.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using Torvex::KillPopup;

class KillPopupTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterUiTypes();
    Torvex::RegisterWorldTypes();
    lm = &AddLevelManager();
    Frames(1);
  }

  engine::GameObject& ShowPopup(const char* name) {
    auto& popup = world->CreateObject(name);
    popup.transform().SetPosition({0, 2, 10});
    popup.AddComponent<engine::Canvas>().worldSpace = true;
    popup.AddComponent<KillPopup>();
    return popup;
  }

  // The main camera at the origin looking along +z, 60° high.
  engine::Camera& AddCamera() {
    engine::RegisterMediaTypes();
    auto& camera = world->CreateObject("Camera").AddComponent<engine::Camera>();
    camera.isMain = true;
    camera.fieldOfView = 60;
    return camera;
  }

  // A popup of the shipped size (300 × 120 canvas units at a hundredth of a world unit each) at `at`,
  // after the frame that places it.
  engine::GameObject& ShowPopupAt(const char* name, engine::Vec3 at) {
    engine::GameObject& popup = ShowPopup(name);
    popup.transform().SetPosition(at);
    popup.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    popup.AddComponent<engine::RectTransform>().sizeDelta = {300, 120};
    Frames(1);
    return popup;
  }

  Torvex::LevelManager* lm = nullptr;
};

TEST_F(KillPopupTest, RisesAndFadesOutWithinASecondOfRealTimeAtAnyTimeScale) {
  for (const float timeScale : {1.0f, 0.12f}) {
    SCOPED_TRACE(timeScale);
    world->SetTimeScale(timeScale);
    engine::Ref<engine::GameObject> popup = &ShowPopup("KillPopup");
    Frames(1);
    const auto* group = popup->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    RealSeconds(0.3);
    EXPECT_GT(popup->transform().position().y, 2.1f) << "it rises";
    EXPECT_FLOAT_EQ(group->alpha, 1) << "fully shown at first";
    RealSeconds(0.4);
    ASSERT_TRUE(popup);
    EXPECT_LT(group->alpha, 0.7f) << "fading";
    RealSeconds(0.3);
    EXPECT_FALSE(popup) << "gone within a second";
  }
}

TEST_F(KillPopupTest, TheLiveShotsPopupsGoWhenTheKillCamStartsAndItsOwnStay) {
  engine::Ref<engine::GameObject> live = &ShowPopup("Live");
  Frames(1);
  lm->isPlayBack = true;  // the kill-cam is starting: the replay raises its own popups from here
  engine::Ref<engine::GameObject> replayed = &ShowPopup("Replayed");
  Frames(1);
  lm->onPlayBack.Raise();
  Frames(1);
  EXPECT_FALSE(live);
  EXPECT_TRUE(replayed);
}

// The top HUD of a level in reference pixels from the bottom: the level display's lowest edge (its
// box reaches 440 pixels down from the top) and the kill-cam's "REPLAY" label (300 pixels down).
constexpr float kLevelDisplayBottom = 1920 - 440;
constexpr float kReplayLabelBottom = 1920 - 300;

// A popup's on-screen scale as the renderer draws it, from its projected point (z: its distance).
float PopupScale(const engine::Vec3& screen) {
  const float perUnit = 960.0f / std::tan(30.0f * engine::kDegToRad) / screen.z;
  return std::clamp(0.01f * perUnit, 0.5f, 1.5f);
}

TEST_F(KillPopupTest, APopupNeverCoversTheHudOrTheReplayLabel) {
  engine::Camera& camera = AddCamera();
  Frames(1);
  // The popup's top on screen as the renderer draws it: its design half height, 60 canvas units,
  // at its clamped on-screen scale above its projected centre.
  auto topOnScreen = [&](const engine::GameObject& popup) {
    const engine::Vec3 screen = camera.WorldToScreenPoint(popup.transform().position());
    const float scale = PopupScale(screen);
    return screen.y * 1920.0f / camera.pixelHeight() + 60 * scale;
  };
  struct Case {
    const char* name;
    engine::Vec3 at;
    bool movedDown;
  };
  const Case cases[] = {
      {"over the enemy in the middle of the screen", {0, 0, 10}, false},
      {"high over a near enemy, where the HUD is", {0, 4.5f, 6}, true},
      {"at the very top of a close-up", {0.5f, 2.0f, 2.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& popup = ShowPopupAt(c.name, c.at);
    const float top = topOnScreen(popup);
    EXPECT_LE(top, kLevelDisplayBottom + 0.5f);
    EXPECT_LT(top, kReplayLabelBottom);
    if (c.movedDown) {
      EXPECT_LT(popup.transform().position().y, c.at.y);
      EXPECT_NEAR(top, 1920 * (1 - 0.24f), 1.0f) << "just below the HUD";
    } else {
      EXPECT_GT(popup.transform().position().y, c.at.y) << "only risen";
    }
    world->Destroy(popup);
    Frames(1);
  }
}

TEST_F(KillPopupTest, APopupAtTheSideOfTheViewIsMovedInUntilItShowsWhole) {
  engine::Camera& camera = AddCamera();
  Frames(1);
  const float toReference = 1920.0f / camera.pixelHeight();
  const float width = camera.pixelWidth() * toReference;
  struct Case {
    const char* name;
    float x;  // world units across, at 10 units deep
  };
  for (const Case& c : {Case{"in the middle", 0}, Case{"past the right edge", 4},
                        Case{"past the left edge", -4}, Case{"far off to the right", 30}}) {
    SCOPED_TRACE(c.name);
    engine::GameObject& popup = ShowPopupAt(c.name, {c.x, 0, 10});
    const engine::Vec3 screen = camera.WorldToScreenPoint(popup.transform().position());
    const float halfWidth = 150 * PopupScale(screen);
    const float x = screen.x * toReference;
    EXPECT_GE(x - halfWidth, -0.5f);
    EXPECT_LE(x + halfWidth, width + 0.5f);
    if (c.x == 0) {
      EXPECT_FLOAT_EQ(popup.transform().position().x, 0) << "left where it was";
    }
    world->Destroy(popup);
    Frames(1);
  }
}

// In a horde level the countdown hangs in the middle just below the HUD band (the horde screen's
// timer: 400 × 120 reference pixels, 505 down from the top). A popup under it is moved below it; one
// beside it keeps to the band only.
TEST_F(KillPopupTest, InAHordeLevelAPopupUnderTheCountdownIsMovedBelowIt) {
  engine::Camera& camera = AddCamera();
  auto& hordeCanvas = world->CreateObject("HordeCanvas");
  hordeCanvas.AddComponent<engine::Canvas>();
  auto& timer = world->CreateObject("Timer", &hordeCanvas);
  auto& timerRect = timer.AddComponent<engine::RectTransform>();
  timerRect.anchorMin = timerRect.anchorMax = timerRect.pivot = {0.5f, 1};
  timerRect.anchoredPosition = {0, -505};
  timerRect.sizeDelta = {400, 120};
  auto& horde = hordeCanvas.AddComponent<Torvex::HordeModeController>();
  horde.timerDisplay = &timer.AddComponent<engine::Text>();
  Frames(1);
  const float countdownBottom = 1920 - 505 - 120;
  const float toReference = 1920.0f / camera.pixelHeight();
  // The popup's edges on screen, as in the renderer: 300 × 120 canvas units at its clamped scale.
  auto placed = [&](const engine::GameObject& popup) {
    const engine::Vec3 screen = camera.WorldToScreenPoint(popup.transform().position());
    const float scale = PopupScale(screen);
    return engine::Rect{{screen.x * toReference - 150 * scale, screen.y * toReference - 60 * scale},
                        {300 * scale, 120 * scale}};
  };
  struct Case {
    const char* name;
    engine::Vec3 at;
    bool underTheCountdown;
  };
  const Case cases[] = {
      {"high in the middle, where the countdown is", {0, 4.1f, 20}, true},
      {"as high at the side, beside the countdown", {4.3f, 4.1f, 20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& popup = ShowPopupAt(c.name, c.at);
    const engine::Rect shown = placed(popup);
    EXPECT_LE(shown.max().y, 1920 * (1 - 0.24f) + 0.5f) << "below the HUD band in any case";
    if (c.underTheCountdown) {
      EXPECT_NEAR(shown.max().y, countdownBottom, 1.0f) << "just below the countdown";
    } else {
      EXPECT_GT(shown.min.x, 540 + 200) << "beside the countdown";
      EXPECT_GT(shown.max().y, countdownBottom + 20) << "left as high as the band allows";
    }
    world->Destroy(popup);
    Frames(1);
  }
}

}  // namespace
