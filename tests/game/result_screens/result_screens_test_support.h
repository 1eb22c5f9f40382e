/*
 * Builds a running level, then adds a win screen or an ad service to it as a test asks. The base
 * fixture starts the level manager and the coin accountant, and the derived one wires a win screen
 * onto that level. StartAds is optional: until it runs there is no ad manager, a case the screens
 * handle in their own way. The screens reach the manager through a static instance, which is why
 * tear-down resets it. Tests act on the returned objects and read the outcome from the trace, the
 * save data and the handler counts.
 */
#pragma once
// Fixtures for the result screens: a level (its manager and coin accountant) driven headless, the win
// and lose screens built in code the way their templates are laid out, and a simulated ad service
// with a ready rewarded video and interstitial behind a recording ad manager.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/media/camera.h"
#include "engine/media/media_types.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "game/progress/currency_manager.h"
#include "game/screens/lose_canvas.h"
#include "game/screens/result_screens_types.h"
#include "game/screens/win_canvas.h"
#include "game/services/ads_manager.h"
#include "tests/game/flow/level_test_support.h"

namespace result_screens_test {

// The ad manager as the screens see it, counting the cool-down restarts the offers ask for.
class AdsDouble final : public Torvex::AdsManager {
 public:
  // Decides the answer about interstitials without any clock. A test sets it to false to stand for
  // a cool-down that is still running.
  bool allowed = true;
  // Calls are counted and no timer is touched, so a test can demand exactly one restart per
  // reward.
  int timerResets = 0;
  bool CanShowInterstitial() const override { return allowed; }
  void TryResetInterstitialTimer() override { ++timerResets; }
};

// The world owns what the helpers create. References they return last until the object is
// destroyed or the test is torn down.
class ResultScreenTest : public level_test::LevelTest {
 protected:
  // The base runs first because it provides the world, and the component types are registered
  // before the level's objects are made.
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterUiTypes();
    engine::RegisterMediaTypes();
    Torvex::RegisterResultScreensTypes();
    lm = &AddLevelManager("Level6");
    currency = &world->CreateObject("CurrencyManager").AddComponent<Torvex::CurrencyManager>();
    // Fixes the video's multiplier for the win tests: 40 coins are offered as 120, of which 80 are
    // still to be paid after the opening credit.
    currency->rewardAdCoinMultiplier = 3;
    Frames(1);  // the level has started
  }
  void TearDown() override {
    // The instance is shared by the whole test program, and tests that never call StartAds rely on
    // finding it null.
    Torvex::AdsManager::instance = nullptr;
    LevelTest::TearDown();
  }

  // The ad service started with one rewarded video and one interstitial loaded, and an ad manager.
  AdsDouble& StartAds(
      engine::services::RewardedOutcome outcome = engine::services::RewardedOutcome::kReward) {
    engine::services::PlatformOptions options;
    options.ads.rewarded.outcome = outcome;
    // Tests that wait two seconds after showing a video count on this being shorter.
    options.ads.rewarded.watchSeconds = 1.0;
    options.analyticsInitSeconds = 0;
    // Replaces the platform for the whole process, so it must come before the Get below; a service
    // reference taken earlier would belong to the previous one.
    engine::services::Platform::Install(std::make_unique<engine::services::Platform>(std::move(options)));
    auto& platform = engine::services::Platform::Get();
    auto& service = platform.GetAds();
    service.SetServiceKey(platform.Settings().adServiceKey);
    service.Initialize();
    // Start-up takes simulated time, so frames are stepped until it is done. EXPECT is used
    // because the ASSERT macros need a function returning void, and this one returns a reference.
    EXPECT_TRUE(StepUntil([&] { return service.IsInitialized(); }, 2));
    ads = &world->CreateObject("AdsManager").AddComponent<AdsDouble>();
    ads->RewardedAdUnitId = platform.Settings().adUnits.rewarded;
    ads->interstitialAdUnitId = platform.Settings().adUnits.interstitial;
    // The screens can find the manager from here on. Its ad unit ids are filled in first, since
    // LoadVideo and the interstitial load below read them from it.
    Torvex::AdsManager::instance = ads;
    LoadVideo();
    service.LoadInterstitial(ads->interstitialAdUnitId);
    EXPECT_TRUE(StepUntil([&] { return service.IsInterstitialReady(ads->interstitialAdUnitId); }, 2));
    return *ads;
  }
  // Separate from StartAds because showing a video uses it up: a test that wants a second one
  // calls this again. It needs the manager that StartAds creates.
  void LoadVideo() {
    auto& service = engine::services::Platform::Get().GetAds();
    service.LoadRewarded(ads->RewardedAdUnitId);
    EXPECT_TRUE(StepUntil([&] { return service.IsRewardedReady(ads->RewardedAdUnitId); }, 2));
  }
  // Looked up on each call, so it follows the platform that StartAds installs.
  static engine::services::AdMediation& Service() { return engine::services::Platform::Get().GetAds(); }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name, bool active = true) {
    engine::GameObject& child = world->CreateObject(name, &parent);
    child.SetActive(active);
    return child;
  }
  engine::Text& TextChild(engine::GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<engine::Text>();
  }

  // Analytics events of that name, in order.
  std::vector<nlohmann::json> Analytics(std::string_view name) const {
    // The fields are copied, so the result stays valid after the trace is cleared.
    std::vector<nlohmann::json> out;
    for (const auto& r : trace.Of("analytics")) {
      if (r.fields.at("name") == name) out.push_back(r.fields);
    }
    return out;
  }
  // Keeps the order of the trace, so comparing the list checks sequence and number together.
  std::vector<std::string> AnalyticsNames() const {
    std::vector<std::string> out;
    for (const auto& r : trace.Of("analytics")) out.push_back(r.fields.at("name"));
    return out;
  }

  // Set in SetUp and valid until tear-down; the ad manager further down stays null until StartAds.
  Torvex::LevelManager* lm = nullptr;
  Torvex::CurrencyManager* currency = nullptr;
  AdsDouble* ads = nullptr;
};

// The win screen's parts, as its template lays them out.
struct WinScreen {
  // Pointers to parts owned by the world, kept here so that tests can look at objects the screen
  // switches on and off.
  Torvex::WinCanvas* canvas = nullptr;
  engine::GameObject* content = nullptr;
  engine::GameObject* randomUnlock = nullptr;
  engine::GameObject* nextButton = nullptr;
  engine::GameObject* offerButton = nullptr;
  engine::Image* bar = nullptr;
  engine::Image* headIcon = nullptr;
  engine::Image* bodyIcon = nullptr;
};

class WinScreenTest : public ResultScreenTest {
 protected:
  // The win screen, created (it opens in the next frame).
  WinScreen& CreateWinScreen() {
    // The component is added before its fields are filled in. The batch spans the whole wiring, so
    // the screen does not start half built.
    engine::World::Batch batch(*world);
    engine::GameObject& root = world->CreateObject("WinCanvas");
    screen.content = &Child(root, "Content");
    screen.randomUnlock = &Child(*screen.content, "RandomUnlock");
    // Starts hidden, so a test that finds it active knows the screen has shown it; the multiplier
    // offer starts visible.
    screen.nextButton = &Child(*screen.content, "NextButton", false);
    screen.offerButton = &Child(*screen.content, "MultiplyButton");
    auto& win = root.AddComponent<Torvex::WinCanvas>();
    win.content = screen.content;
    win.randomUnlockRef = screen.randomUnlock;
    win.nextButton = screen.nextButton;
    win.coinMultiplierButtonRef = screen.offerButton;
    win.levelDisplay = &TextChild(*screen.content, "Level");
    win.coinDisplay = &TextChild(*screen.content, "Coins");
    win.enemyBodyCountDisplay = &TextChild(*screen.content, "BodyCount");
    win.enemyHeadCountDisplay = &TextChild(*screen.content, "HeadCount");
    win.multipleCoinDisplay = &TextChild(*screen.offerButton, "Amount");
    win.randomSkinProgressText = &TextChild(*screen.randomUnlock, "Percent");
    screen.bar = &Child(*screen.randomUnlock, "Bar").AddComponent<engine::Image>();
    screen.bar->filled = true;
    win.randomSkinProgressBar = screen.bar;
    screen.headIcon = &Child(*screen.content, "HeadIcon").AddComponent<engine::Image>();
    screen.bodyIcon = &Child(*screen.content, "BodyIcon").AddComponent<engine::Image>();
    win.enemyIconHead = screen.headIcon;
    win.enemyIconBody = screen.bodyIcon;
    // Four separate sprite objects, because the icon test compares which object is shown and not
    // what it looks like.
    win.redEnemyHeadSprite = std::make_shared<engine::Sprite>("textures/red_head.png");
    win.redEnemyBodySprite = std::make_shared<engine::Sprite>("textures/red_body.png");
    win.goldEnemyHeadSprite = std::make_shared<engine::Sprite>("textures/gold_head.png");
    win.goldEnemyBodySprite = std::make_shared<engine::Sprite>("textures/gold_body.png");
    // The template's name reappears in the trace as a spawn of screens/RandomSkinUnlockCanvas,
    // which is how tests notice that it opened.
    win.randomSkinUnlockCanvas = level_test::ScreenTemplate("RandomSkinUnlockCanvas");
    win.androidReviewPromptCanvas = level_test::ScreenTemplate("AndroidReviewPromptCanvas");
    // A still burst on the left one: its particles show where it was switched on.
    win.confettis = {level_test::MakeTemplate("effects/ConfettiLeft", {{"name", "ConfettiLeft"},
                                                                       {"components",
                                                                        {{{"type", "ParticleSystem"},
                                                                          {"playOnAwake", true},
                                                                          {"count", 3},
                                                                          {"lifetime", 5},
                                                                          {"startSpeed", 0}}}}}),
                     level_test::MakeTemplate("effects/ConfettiRight", {{"name", "ConfettiRight"}})};
    // An offset from the camera, not a place in the world: with the camera at (0, 5, -10) the
    // burst starts at (0, 6, -6).
    win.confettiSpawnPoint = {0, 1, 4};
    screen.canvas = &win;
    return screen;
  }
  const std::string& Text(const engine::Ref<engine::Text>& text) const { return text->text; }

  // One record reused by every CreateWinScreen, so after a second call it describes the new screen
  // and the older one can no longer be reached through it.
  WinScreen screen;
};

}  // namespace result_screens_test
