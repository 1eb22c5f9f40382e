// The kill popup: it rises and fades within a second of real time, in slow motion too, and the live
// shot's popups go when the kill-cam starts while the replay's own stay.
#include "game/world/kill_popup.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_types.h"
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

}  // namespace
