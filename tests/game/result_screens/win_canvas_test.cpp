// The win screen: the coins it credits and counts up, the kill counts, the random-skin bar and the
// unlock screen's moment, the coin-multiplier video, confetti, the review prompt and the Next button.
#include <string>
#include <vector>

#include "engine/media/particle_system.h"
#include "game/progress/save_manager.h"
#include "game/world/effect_pool.h"
#include "game/world/horde_mode_controller.h"
#include "tests/game/result_screens/result_screens_test_support.h"

namespace {

using result_screens_test::WinScreenTest;
using Torvex::SaveManager;
using Torvex::WinCanvas;

constexpr double kFrame = level_test::kFrame;

// WonLevel writes the result of a level straight into the manager, the accountant and the save
// data. It has to precede Open, since the screen credits coins and reads the counts in its first
// frame.
class WinCanvasTest : public WinScreenTest {
 protected:
  // A won level: `total` registered, `heads` of them by head shot, the level advanced to `highest`.
  void WonLevel(int total, int heads, int alive, float coins, int highest = 5) {
    // The highest level is the one after the level just won, so the default of 5 stands for a win
    // on level 4.
    lm->totalEnemies = total;
    lm->currentEnemies = alive;
    lm->headShots = heads;
    currency->coinsToAdd = coins;
    SaveManager::SetHighestLevel(highest);
  }
  void Open() {
    CreateWinScreen();
    // Drops what building the screen recorded, so counts in the trace start with the opening
    // frame.
    trace.records.clear();
    Frames(1);
  }
};

TEST_F(WinCanvasTest, OpeningCreditsTheCoinsAndShowsTheCountsAndTheLevelJustWon) {
  SaveManager::SetCoins(100);
  WonLevel(5, 2, 0, 40);
  Open();
  EXPECT_EQ(WinCanvas::instance.Get(), screen.canvas);
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 140) << "credited on opening, not on Next";
  // The highest level is 5, so the level just won is 4.
  EXPECT_EQ(Text(screen.canvas->levelDisplay), "LEVEL 4");
  // Of 5 enemies none is alive and 2 fell to head shots: 5 - 0 - 2 = 3 body shots.
  EXPECT_EQ(Text(screen.canvas->enemyBodyCountDisplay), "x3");
  EXPECT_EQ(Text(screen.canvas->enemyHeadCountDisplay), "x2");
  // The offer shows the full multiplied amount, 40 x 3, not the 80 it would add.
  EXPECT_EQ(Text(screen.canvas->multipleCoinDisplay), "120");

  // The counter climbs in fifths and ends on the amount.
  EXPECT_EQ(Text(screen.canvas->coinDisplay), "+8");
  // The first fifth, 40 / 5 = 8, is on screen in the opening frame; the other four fit into this
  // wait.
  RealSeconds(0.2);
  EXPECT_EQ(Text(screen.canvas->coinDisplay), "+40");
  // Crediting leaves the amount in place, so the multiplier video can still work from the original
  // 40.
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 40);
}

TEST_F(WinCanvasTest, KillsNotByTheHeadAreBodyShotsAndEnemiesStillAliveCountForNeither) {
  struct Case {
    int total, heads, alive;
    const char* body;
    const char* head;
  };
  // The first two cases reach the same body count differently: 5 - 2 head shots, and 4 - 1 still
  // alive. The last checks that an empty level gives zeros.
  for (const Case c : {Case{5, 2, 0, "x3", "x2"}, Case{4, 0, 1, "x3", "x0"}, Case{0, 0, 0, "x0", "x0"}}) {
    WonLevel(c.total, c.heads, c.alive, 10);
    Open();
    EXPECT_EQ(Text(screen.canvas->enemyBodyCountDisplay), c.body);
    EXPECT_EQ(Text(screen.canvas->enemyHeadCountDisplay), c.head);
    // The old screen is removed before the next case, so one screen at a time answers for the
    // counts.
    world->Destroy(screen.canvas->gameObject());
    Frames(1);
  }
}

TEST_F(WinCanvasTest, NothingEarnedShowsPlusZeroAtOnce) {
  SaveManager::SetCoins(7);
  WonLevel(1, 0, 0, 0);
  Open();
  // With nothing to count up, the final text is there in the opening frame and no steps follow.
  EXPECT_EQ(Text(screen.canvas->coinDisplay), "+0");
  EXPECT_EQ(Text(screen.canvas->multipleCoinDisplay), "0");
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 7);
}

TEST_F(WinCanvasTest, TheReviewPromptComesOnlyAfterLevelTwo) {
  // A highest level of 3 means level 2 was just won; 2 and 4 are the neighbours on either side.
  // Open clears the trace, so each round counts its own prompts.
  for (const int highest : {2, 3, 4}) {
    WonLevel(1, 0, 0, 10, highest);
    Open();
    EXPECT_EQ(trace.Count("spawn", "screens/AndroidReviewPromptCanvas"), highest == 3 ? 1 : 0) << highest;
    world->Destroy(screen.canvas->gameObject());
    Frames(1);
  }
}

TEST_F(WinCanvasTest, HordeLevelsShowTheGoldKillIconsAndOtherLevelsTheRedOnes) {
  WonLevel(1, 0, 0, 10);
  Open();
  EXPECT_EQ(screen.headIcon->sprite, screen.canvas->redEnemyHeadSprite);
  EXPECT_EQ(screen.bodyIcon->sprite, screen.canvas->redEnemyBodySprite);

  auto& horde = world->CreateObject("HordeTimer").AddComponent<Torvex::HordeModeController>();
  Torvex::HordeModeController::instance = &horde;
  // Opens a second screen beside the first. The icons read below belong to the new one, since the
  // record now points there.
  Open();
  EXPECT_EQ(screen.headIcon->sprite, screen.canvas->goldEnemyHeadSprite);
  EXPECT_EQ(screen.bodyIcon->sprite, screen.canvas->goldEnemyBodySprite);
  // The instance is static, so leaving it set would turn later tests into horde levels.
  Torvex::HordeModeController::instance = nullptr;
}

TEST_F(WinCanvasTest, ConfettiFlyFromTheMainCameraAFifthOfASecondAfterOpening) {
  engine::GameObject& cameraObject = world->CreateObject("MainCamera");
  cameraObject.transform().SetPosition({0, 5, -10});
  cameraObject.AddComponent<engine::Camera>().isMain = true;
  WonLevel(1, 0, 0, 10);
  Open();
  const double opened = world->time().unscaledTime;
  // Built with the screen, from the level's pool; the trace hears of them when they fly.
  for (const auto& confetti : screen.canvas->confettis)
    EXPECT_EQ(Torvex::EffectPool::Of(*world).copiesOf(*confetti), 1u);
  // The copies already exist, but nothing has been recorded as spawned: building and flying are
  // separate moments.
  EXPECT_EQ(trace.Count("spawn", "effects/ConfettiLeft"), 0);
  RealSeconds(0.5);
  for (const auto& confetti : screen.canvas->confettis)
    EXPECT_EQ(Torvex::EffectPool::Of(*world).copiesOf(*confetti), 1u);
  // The copy count is still one after the flight, so the prepared copy was used and no second one
  // was made.
  ASSERT_EQ(trace.Count("spawn", "effects/ConfettiLeft"), 1);
  ASSERT_EQ(trace.Count("spawn", "effects/ConfettiRight"), 1);
  EXPECT_NEAR(trace.First("spawn", "effects/ConfettiLeft")->t - opened, 0.2, 1.5 * kFrame);
  for (const char* name : {"ConfettiLeft", "ConfettiRight"}) {
    // Found as a child of the camera, with the spawn point as its local position, so the confetti
    // moves along with the view.
    engine::GameObject* confetti = cameraObject.FindChild(name);
    ASSERT_NE(confetti, nullptr) << name;
    EXPECT_EQ(confetti->transform().localPosition(), (engine::Vec3{0, 1, 4}));
  }
  // The burst starts at the spawn point in front of the camera, not at the camera itself.
  const auto* burst = cameraObject.FindChild("ConfettiLeft")->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(burst, nullptr);
  // With a lifetime of 5 s and no speed, the three particles are still alive and have not moved
  // since the burst began.
  ASSERT_EQ(burst->particles().size(), 3u);
  for (const engine::Particle& p : burst->particles())
    EXPECT_LT((p.position - engine::Vec3{0, 6, -6}).Length(), 1e-3f) << p.position.y << " " << p.position.z;
}

TEST_F(WinCanvasTest, TheNextButtonShowsAfterTwoAndAHalfSecondsOfRealTimeEvenInSlowMotion) {
  WonLevel(1, 0, 0, 10);
  // On scaled time the delay would last 2.5 / 0.12, about 20.8 s of real time, so a button tied to
  // game time fails this test.
  world->SetTimeScale(0.12f);
  Open();
  const double opened = world->time().unscaledTime;
  ASSERT_TRUE(StepUntil([&] { return screen.nextButton->activeSelf(); }, 5));
  EXPECT_NEAR(world->time().unscaledTime - opened, 2.5, 1.5 * kFrame);
}

// --- the random-skin bar ---

TEST_F(WinCanvasTest, TheFourthWinFillsTheBarFrom75To100AndOpensTheUnlockScreen) {
  // With no skin unlocked yet a win is worth 100 / 4 = 25 points, which takes 75 to exactly 100.
  SaveManager::SetBulletUnlockShown(0);
  SaveManager::SetRandomUnlockPercentage(75);
  WonLevel(1, 0, 0, 10);
  Open();
  // The text starts from the old value although the new one is already saved, so quitting during
  // the animation loses no progress.
  EXPECT_EQ(Text(screen.canvas->randomSkinProgressText), "75%");
  EXPECT_FLOAT_EQ(SaveManager::RandomUnlockPercentage(), 100) << "stored before the bar has moved";
  // The unlock is counted when the bar arrives, not when the progress is stored.
  EXPECT_EQ(SaveManager::BulletUnlockShown(), 0);
  const double opened = world->time().unscaledTime;

  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/RandomSkinUnlockCanvas") == 1; }, 3));
  // A quarter of the bar at 40% a second.
  EXPECT_NEAR(world->time().unscaledTime - opened, 0.625, 1.5 * kFrame);
  EXPECT_FLOAT_EQ(screen.bar->fillAmount(), 1);
  EXPECT_EQ(Text(screen.canvas->randomSkinProgressText), "100%");
  EXPECT_FLOAT_EQ(SaveManager::RandomUnlockPercentage(), 100);
  EXPECT_EQ(SaveManager::BulletUnlockShown(), 1);
  // The panel gives way to the unlock screen.
  EXPECT_FALSE(screen.content->activeSelf());

  // The next win starts the bar again and adds a tenth.
  world->Destroy(screen.canvas->gameObject());
  Open();
  // A stored 100 counts as used up, so the bar restarts from 0. One unlock has been shown by now,
  // so the step falls from 25 to 100 / 10 = 10.
  EXPECT_EQ(Text(screen.canvas->randomSkinProgressText), "0%");
  RealSeconds(1);
  EXPECT_FLOAT_EQ(screen.bar->fillAmount(), 0.1f);
  EXPECT_EQ(Text(screen.canvas->randomSkinProgressText), "10%");
  EXPECT_FLOAT_EQ(SaveManager::RandomUnlockPercentage(), 10);
  // Open cleared the trace, so the unlock screen of the first win is not counted here.
  EXPECT_EQ(trace.Count("spawn", "screens/RandomSkinUnlockCanvas"), 0);
  EXPECT_TRUE(screen.content->activeSelf());
}

TEST_F(WinCanvasTest, TheUnlockScreenOpensFrom95PercentNotOnlyAt100) {
  struct Case {
    float stored;
    bool unlocks;
  };
  // A step of 10 puts these on either side of the threshold: 85.5 becomes 95.5 and unlocks, 84
  // becomes 94 and does not.
  for (const Case c : {Case{85.5f, true}, Case{84.0f, false}}) {
    SCOPED_TRACE(c.stored);
    SaveManager::SetBulletUnlockShown(1);
    SaveManager::SetRandomUnlockPercentage(c.stored);
    WonLevel(1, 0, 0, 10);
    Open();
    // Right after opening the plain sum is stored, 95.5 in the first case; the rise to 100 comes
    // later, with the unlock.
    EXPECT_FLOAT_EQ(SaveManager::RandomUnlockPercentage(), c.stored + 10);
    RealSeconds(1);
    // The bar stops at the true sum, 0.955 in the first case, even though the saved progress is
    // then raised to 100.
    EXPECT_NEAR(screen.bar->fillAmount(), (c.stored + 10) / 100, 1e-6);
    EXPECT_EQ(trace.Count("spawn", "screens/RandomSkinUnlockCanvas"), c.unlocks ? 1 : 0);
    EXPECT_FLOAT_EQ(SaveManager::RandomUnlockPercentage(), c.unlocks ? 100 : c.stored + 10);
    EXPECT_EQ(SaveManager::BulletUnlockShown(), c.unlocks ? 2 : 1);
    world->Destroy(screen.canvas->gameObject());
    Frames(1);
  }
}

TEST_F(WinCanvasTest, AFullBarWithoutAnUnlockScreenKeepsThePanelAndItsNextButton) {
  SaveManager::SetBulletUnlockShown(0);
  SaveManager::SetRandomUnlockPercentage(75);
  WonLevel(1, 0, 0, 10);
  // Open would already run the first frame, so the screen is created directly and the template
  // removed before it opens.
  CreateWinScreen().canvas->randomSkinUnlockCanvas = nullptr;
  Frames(1);
  // Long enough for both the bar, 0.625 s, and the Next button, 2.5 s.
  RealSeconds(3);
  // The unlock still counts although no screen could open; the panel stays because hiding it would
  // leave the player without a Next button.
  EXPECT_EQ(SaveManager::BulletUnlockShown(), 1);
  EXPECT_TRUE(screen.content->activeSelf());
  EXPECT_TRUE(screen.nextButton->activeSelf());
}

TEST_F(WinCanvasTest, WithEverySkinOwnedTheBarIsHiddenAndTheProgressKept) {
  // One entry per skin, each marked as owned.
  SaveManager::SetBullets(std::vector<int>(SaveManager::bulletSkinCount, 1));
  SaveManager::SetRandomUnlockPercentage(40);
  WonLevel(1, 0, 0, 10);
  Open();
  RealSeconds(1);
  EXPECT_FALSE(screen.randomUnlock->activeSelf());
  // The win adds no step once there is nothing left to unlock, so 40 stays 40.
  EXPECT_FLOAT_EQ(SaveManager::RandomUnlockPercentage(), 40);
  EXPECT_TRUE(screen.canvas->AllBulletSkinUnlockeD());
}

TEST_F(WinCanvasTest, LevelsUntilSkinIsFourForTheFirstSkinAndTenAfter) {
  // The answer depends on the saved number of unlocks alone and needs no screen. Four wins mean 25
  // points each, ten mean 10.
  SaveManager::SetBulletUnlockShown(0);
  EXPECT_EQ(WinCanvas::LevelsUntilSkin(), 4);
  SaveManager::SetBulletUnlockShown(3);
  EXPECT_EQ(WinCanvas::LevelsUntilSkin(), 10);
}

// --- the coin-multiplier video ---

TEST_F(WinCanvasTest, TheVideoMultipliesFortyCoinsByThreeOnceAndLogsItsEvents) {
  auto& adsManager = StartAds();
  SaveManager::SetCoins(100);
  WonLevel(3, 0, 0, 40, 5);
  Open();
  // Lets the opening count-up finish, so the +120 checked later comes from the video.
  RealSeconds(0.2);
  trace.records.clear();

  screen.canvas->MultiplyCoins();
  ASSERT_TRUE(StepUntil([&] { return !Analytics("rv_complete").empty(); }, 3));
  RealSeconds(0.5);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"rv_click", "rv_start", "rv_complete"}));
  for (const auto& event : trace.Of("analytics")) {
    // The value carries the highest level, 5, while fb_level carries the level just won, 4. On the
    // lose screen the two are equal.
    EXPECT_EQ(event.fields.at("value"), 5.0);
    EXPECT_EQ(event.fields.at("params").at("placement_type"), "currency_multiplier");
    EXPECT_EQ(event.fields.at("params").at("fb_level"), 4);
    EXPECT_TRUE(event.fields.at("params").at("fb_level").is_number_integer());
  }
  // The video pays the difference, 40 x 3 - 40 = 80, because 40 were credited on opening: 100 + 40
  // + 80 = 220.
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 220) << "40 on opening, 80 more from the video";
  EXPECT_EQ(Text(screen.canvas->coinDisplay), "+120");
  // The offer disappears once paid, so it cannot be taken twice.
  EXPECT_FALSE(screen.offerButton->activeSelf());
  EXPECT_EQ(adsManager.timerResets, 1);
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 40);
  // Nothing of the offer stays attached once the video has closed.
  EXPECT_EQ(Service().onRewardedRewardReceived.HandlerCount(), 0u);
  EXPECT_EQ(Service().onRewardedDisplayed.HandlerCount(), 0u);
  EXPECT_EQ(Service().onRewardedHidden.HandlerCount(), 0u);
}

TEST_F(WinCanvasTest, WithoutAnAdManagerOrAReadyVideoTheOfferDoesNothing) {
  SaveManager::SetCoins(100);
  WonLevel(1, 0, 0, 40);
  Open();
  trace.records.clear();
  // Without an ad manager this offer pays nothing, unlike the skip on the lose screen, which is
  // then granted at once.
  screen.canvas->MultiplyCoins();
  RealSeconds(2);
  EXPECT_TRUE(trace.Of("analytics").empty());
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 140);
  EXPECT_TRUE(screen.offerButton->activeSelf());

  // The manager arrives while the screen is already open, so the next press meets a manager that
  // has no video ready.
  StartAds();
  Service().ShowRewarded(ads->RewardedAdUnitId);  // the ready video is used up elsewhere
  RealSeconds(2);
  trace.records.clear();
  screen.canvas->MultiplyCoins();
  RealSeconds(2);
  EXPECT_TRUE(Analytics("rv_click").empty());
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 140);
}

TEST_F(WinCanvasTest, AVideoClosedBeforeItsRewardPaysNothingAndTheOfferCanBeTakenAgain) {
  StartAds(engine::services::RewardedOutcome::kCloseEarly);
  SaveManager::SetCoins(0);
  WonLevel(1, 0, 0, 40);
  Open();
  trace.records.clear();
  screen.canvas->MultiplyCoins();
  RealSeconds(2);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"rv_click", "rv_start"}));
  // Only the opening credit has been paid.
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 40);
  EXPECT_TRUE(screen.offerButton->activeSelf());
  EXPECT_EQ(Service().onRewardedRewardReceived.HandlerCount(), 0u);
  EXPECT_EQ(Service().onRewardedHidden.HandlerCount(), 0u);

  // The next video pays, once.
  Service().Configure([] {
    engine::services::AdsConfig config;
    config.rewarded.outcome = engine::services::RewardedOutcome::kReward;
    return config;
  }());
  // The first video is used up, so another must be loaded before the offer can work.
  LoadVideo();
  screen.canvas->MultiplyCoins();
  RealSeconds(2);
  EXPECT_EQ(Analytics("rv_complete").size(), 1u);
  // 40 + 80 = 120. A reward handler left over from the closed video would have paid a second 80
  // and made it 200.
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 120);
}

}  // namespace
