// The lose screen: the first-loss hint, the delayed no-thanks button, the level number, the skip
// video with its events and its fallback, the plain retry behind the interstitial rule, the R key.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "game/progress/save_manager.h"
#include "tests/game/result_screens/result_screens_test_support.h"

namespace {

using result_screens_test::ResultScreenTest;
using Torvex::LoseCanvas;
using Torvex::SaveManager;

// Builds on the level that the base fixture has already started. CreateLoseScreen makes the screen
// and wires its fields; Open also runs one frame, so tests about the moment of creation call the
// first and tests about presses call the second.
class LoseCanvasTest : public ResultScreenTest {
 protected:
  // The lose screen as its template lays it out: the panel shown, the hint hidden.
  LoseCanvas& CreateLoseScreen() {
    // The hint is already chosen when this function returns, with no frame run in between. The
    // batch therefore has to span the wiring below: ended earlier, the screen would start with its
    // fields still null.
    engine::World::Batch batch(*world);
    engine::GameObject& root = world->CreateObject("LoseCanvas");
    content = &Child(root, "LoseContent");
    noThanks = &Child(*content, "NoThanks");
    hint = &Child(root, "GoldenGunHint", false);
    auto& lose = root.AddComponent<LoseCanvas>();
    lose.loseContent = content;
    lose.noThanksBtn = noThanks;
    lose.goldenGunHint = hint;
    lose.levelDisplay = &TextChild(*content, "Level");
    canvas = &lose;
    return lose;
  }
  // The lose screen has opened; the trace starts here.
  LoseCanvas& Open() {
    CreateLoseScreen();
    // Cleared between building and the first frame, so set-up records, including those of an
    // earlier StartAds, drop out while those of the opening frame stay.
    trace.records.clear();
    Frames(1);
    return *canvas;
  }
  // The level flow has begun its reload (ReplayLevel starts its only sequence).
  bool ReloadAsked() const { return world->sequences().RunningCount(lm) > 0; }

  // The world owns these objects. The pointers go stale once the screen is destroyed, until the
  // next CreateLoseScreen sets them again.
  LoseCanvas* canvas = nullptr;
  engine::GameObject* content = nullptr;
  engine::GameObject* noThanks = nullptr;
  engine::GameObject* hint = nullptr;
};

TEST_F(LoseCanvasTest, TheFirstLossEverShowsTheGoldenGunHintAndLaterLossesThePanel) {
  SaveManager::SetFirstDeath(0);
  CreateLoseScreen();
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_FALSE(content->activeSelf());
  // The flag is stored as soon as the screen exists, not when the hint is dismissed, so leaving
  // during the hint still uses it up.
  EXPECT_EQ(SaveManager::FirstDeath(), 1);
  canvas->NoThanksGG();
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(content->activeSelf());
  world->Destroy(canvas->gameObject());
  Frames(1);

  CreateLoseScreen();
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(content->activeSelf());
  EXPECT_EQ(SaveManager::FirstDeath(), 1);
}

TEST_F(LoseCanvasTest, ItShowsTheLevelBeingPlayedAndOffersNoThanksAfter135Seconds) {
  SaveManager::SetHighestLevel(7);
  Open();
  // The stored level is shown as it is, 7 for 7; the win screen shows one less because its level
  // has already been advanced.
  EXPECT_EQ(canvas->levelDisplay->text, "Level 7");
  EXPECT_FALSE(noThanks->activeSelf());
  const double opened = world->time().unscaledTime;
  ASSERT_TRUE(StepUntil([&] { return noThanks->activeSelf(); }, 3));
  // The delay runs on unscaled time. The margin of one and a half frames is there because the
  // button is looked at between frames, so the change is seen slightly late.
  EXPECT_NEAR(world->time().unscaledTime - opened, 1.35, 1.5 * level_test::kFrame);
}

// --- the skip video ---

TEST_F(LoseCanvasTest, ASkipRewardOnLevelSevenLogsLevelSevenAsksForTheGoldenGunAndReloads) {
  auto& adsManager = StartAds();
  SaveManager::SetHighestLevel(7);
  Open();
  canvas->SkipLevel();
  ASSERT_TRUE(StepUntil([&] { return !Analytics("rv_complete").empty(); }, 3));

  // Comparing the whole list pins the order and also fails on a repeated or extra event.
  EXPECT_EQ(AnalyticsNames(),
            (std::vector<std::string>{"rv_click", "rv_start", "rv_complete", "fb_mobile_level_achieved"}));
  for (const char* name : {"rv_click", "rv_start", "rv_complete"}) {
    const nlohmann::json event = Analytics(name).at(0);
    EXPECT_EQ(event.at("value"), 7.0) << name;
    EXPECT_EQ(event.at("params").at("placement_type"), "Skip") << name;
    EXPECT_EQ(event.at("params").at("fb_level"), 7) << name;
    // JSON numbers compare equal across types, so 7 would match 7.0 above; this separate check
    // pins the integer type.
    EXPECT_TRUE(event.at("params").at("fb_level").is_number_integer()) << name;
  }
  // The same level travels as text in this event, unlike the integer in the three video events.
  EXPECT_EQ(Analytics("fb_mobile_level_achieved").at(0).at("params").at("fb_level"), "7");
  EXPECT_EQ(SaveManager::SkipClicked(), 1);
  // A skip replays the level with the reward and does not advance it.
  EXPECT_EQ(SaveManager::HighestLevel(), 7);
  EXPECT_EQ(adsManager.timerResets, 1);
  EXPECT_TRUE(ReloadAsked());
  // Gives the video time to close after its reward, while staying below the 0.8 s that pass before
  // the level reloads.
  RealSeconds(0.5);
  EXPECT_EQ(Service().onRewardedRewardReceived.HandlerCount(), 0u);
  EXPECT_EQ(Service().onRewardedHidden.HandlerCount(), 0u);
}

TEST_F(LoseCanvasTest, WithoutAnAdManagerTheSkipIsGrantedAtOnce) {
  SaveManager::SetHighestLevel(3);
  Open();
  canvas->SkipLevel();
  // No video ran, so there is no click or start event, but the reward logs its own two events as
  // usual.
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"rv_complete", "fb_mobile_level_achieved"}));
  EXPECT_EQ(SaveManager::SkipClicked(), 1);
  EXPECT_TRUE(ReloadAsked());
}

TEST_F(LoseCanvasTest, WithNoVideoReadyTheSkipDoesNothing) {
  StartAds();
  Service().ShowRewarded(ads->RewardedAdUnitId);  // the ready video is used up elsewhere
  // Two seconds outlast the one-second video, so it has closed before the screen opens.
  RealSeconds(2);
  Open();
  canvas->SkipLevel();
  RealSeconds(2);
  // Even the click goes unlogged: readiness is checked before the first event.
  EXPECT_TRUE(trace.Of("analytics").empty());
  EXPECT_EQ(SaveManager::SkipClicked(), 0);
  EXPECT_FALSE(ReloadAsked());
}

TEST_F(LoseCanvasTest, AVideoClosedBeforeItsRewardGrantsNothingAndLeavesNoHandler) {
  StartAds(engine::services::RewardedOutcome::kCloseEarly);
  Open();
  canvas->SkipLevel();
  RealSeconds(2);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"rv_click", "rv_start"}));
  EXPECT_EQ(SaveManager::SkipClicked(), 0);
  EXPECT_FALSE(ReloadAsked());
  // A handler left behind would let the reward of a later video pay this screen as well.
  EXPECT_EQ(Service().onRewardedRewardReceived.HandlerCount(), 0u);
  EXPECT_EQ(Service().onRewardedHidden.HandlerCount(), 0u);
}

TEST_F(LoseCanvasTest, TheRKeyRunsTheSkipRewardAtOnce) {
  SaveManager::SetHighestLevel(4);
  // A video is ready here, so the missing click and start events show that the key bypasses it.
  StartAds();
  Open();
  input->FeedKeyDown("R");
  Frames(1);
  input->FeedKeyUp("R");
  Frames(1);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"rv_complete", "fb_mobile_level_achieved"}));
  EXPECT_EQ(SaveManager::SkipClicked(), 1);
  EXPECT_TRUE(ReloadAsked());
}

TEST_F(LoseCanvasTest, OnceAReloadIsUnderWayFurtherPressesPayNothingMore) {
  // Taps on the skip offer, the R key or the retry during the 0.8 s before the level reloads.
  const std::vector<std::pair<const char*, std::function<void()>>> presses = {
      {"skip", [this] { canvas->SkipLevel(); }},
      {"R key",
       [this] {
         input->FeedKeyDown("R");
         Frames(1);
         input->FeedKeyUp("R");
       }},
      {"retry", [this] { canvas->RetryLevel(); }},
  };
  for (const auto& [label, press] : presses) {
    SCOPED_TRACE(label);
    // Rebuilds the whole level for each kind of press, so no reload is left running from the
    // previous one. The lambdas read the members through this when called, and so act on the new
    // screen.
    TearDown();
    SetUp();
    Open();
    canvas->SkipLevel();  // without an ad manager the skip is granted at once
    // Without a running reload the next press would rightly be paid, and the checks below would
    // prove nothing.
    ASSERT_TRUE(lm->reloadUnderWay());
    for (int i = 0; i < 3; ++i) {
      press();
      Frames(2);
    }
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"rv_complete", "fb_mobile_level_achieved"}));
    // Exactly one means that the presses neither started a second reload nor cancelled the first.
    EXPECT_EQ(world->sequences().RunningCount(lm), 1u) << "one reload";
  }
}

// --- the plain retry ---

TEST_F(LoseCanvasTest, WithoutAnAdManagerTheRetryReloadsAtOnce) {
  Open();
  canvas->RetryLevel();
  EXPECT_TRUE(ReloadAsked());
  EXPECT_EQ(trace.Count("ad", "inter_show"), 0);
}

TEST_F(LoseCanvasTest, ARetryAllowedAnInterstitialReloadsWhenItIsHiddenAndStoresTheAdTime) {
  StartAds();
  SaveManager::SetLastAdTime("");
  Open();
  canvas->RetryLevel();
  EXPECT_EQ(trace.Count("ad", "inter_show"), 1);
  // The reload waits for the ad to be hidden; showing it is not enough.
  EXPECT_FALSE(ReloadAsked());
  ASSERT_TRUE(StepUntil([&] { return ReloadAsked(); }, 3));
  EXPECT_TRUE(SaveManager::ParseTimeStamp(SaveManager::LastAdTime()).has_value());
  EXPECT_EQ(Service().onInterstitialHidden.HandlerCount(), 0u);
  EXPECT_EQ(SaveManager::SkipClicked(), 0);
}

TEST_F(LoseCanvasTest, ARetryWithinTheCoolDownReloadsWithoutAnAd) {
  // An interstitial is still loaded, so it is the manager's answer that stops the ad, not a lack
  // of one.
  StartAds().allowed = false;
  Open();
  canvas->RetryLevel();
  EXPECT_TRUE(ReloadAsked());
  EXPECT_EQ(trace.Count("ad", "inter_show"), 0);
  EXPECT_EQ(Service().onInterstitialHidden.HandlerCount(), 0u);
}

}  // namespace
