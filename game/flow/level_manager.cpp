#include "game/flow/level_manager.h"

#include <array>
#include <charconv>
#include <span>
#include <string>
#include <variant>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/replay/replay_recorder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/platform.h"
#include "game/flow/game_manager.h"
#include "game/missions/mission_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/saturating_int.h"
#include "game/progress/save_manager.h"
#include "game/rewards/gear_drop_handler.h"
#include "game/rewards/golden_chest_canvas.h"
#include "game/screens/enemy_count_canvas.h"
#include "game/screens/fps_canvas.h"
#include "game/screens/shown.h"
#include "game/services/ad_service.h"
#include "game/services/ads_manager.h"
#include "game/services/max_variables_manager.h"
#include "game/shooter/camera_controller.h"
#include "game/shooter/player_controller.h"
#include "game/shops/buy_item_canvas.h"
#include "game/shops/golden_gun_canvas.h"
#include "game/world/level_bounds.h"

namespace Torvex {
namespace {

constexpr const char* kFirstLevel = "Level1";
constexpr int kInterstitialAttempts = 10;
constexpr float kInterstitialRetrySeconds = 0.3f;

}  // namespace

// --- creation and start ---

void LevelManager::Awake() {
  instance = this;
  auto& analytics = engine::services::Platform::Get().GetAnalytics();
  if (analytics.IsInitialized()) {
    analytics.ActivateApp();
  } else {
    // The service outlives the level: the completion step must not reach back into this manager.
    analytics.Initialize([] { engine::services::Platform::Get().GetAnalytics().ActivateApp(); });
  }
}

void LevelManager::Start() { StartSequence("StartCo", StartCo()); }

engine::Sequence LevelManager::StartCo() {
  world().time().targetFrameRate = 300;
  world().SetTimeScale(1);

  enemyCountCanvasRef = Create(enemyCountCanvas);
  retryLevelCanvasRef = Create(retryLevelCanvas);
  levelDisplayCanvasRef = Create(levelDisplayCanvas);
  currencyManagerRef = Create(currencyManager);
  currencyCanvasRef = Create(currencyCanvas);
  tabsCanvasRef = Create(tabsCanvas);
  Create(fpsCanvas);
  goldenGunCanvasRef = Create(goldenGunCanvas);
  userSettingsCanvasRef = Create(userSettingsCanvas);

  if (GameManager::firstOpen) {
    GameManager::firstOpen = false;
    titleCanvasRef = Create(titleCanvas);
  }
  tutorialCanvasRef = Create(tutorialCanvas);
  PrepareReplayCanvas();
  EnsureBounds();

  if (SaveManager::SkipClicked() == 1 && GoldenGunCanvas::instance) {
    GoldenGunCanvas::instance->StartGoldenExperience(std::string(), engine::services::AdReward{});
  }
  SaveManager::SetSkipClicked(0);
  co_await engine::WaitFrame{};
}

void LevelManager::PrepareReplayCanvas() {
  // Built with the level and switched off, so the frame the kill-cam starts only switches it on. It is
  // no spawn of the game yet: the trace hears of it when it shows.
  const engine::trace::HeldBack quiet;
  replayCanvasRef = Create(replayCanvas);
  SetShown(replayCanvasRef, false);
  replayCanvasPrepared_ = static_cast<bool>(replayCanvasRef);
}

void LevelManager::ShowReplayCanvas() {
  if (!replayCanvasPrepared_) {
    replayCanvasRef = Create(replayCanvas);
    return;
  }
  replayCanvasPrepared_ = false;
  if (!replayCanvasRef) return;  // removed by something else in the meantime
  replayCanvasRef->SetActive(true);
  if (engine::trace::Enabled())
    engine::trace::Emit("spawn", {{"template", replayCanvas->path}, {"object", replayCanvasRef->name()}});
}

void LevelManager::EnsureBounds() {
  if (LevelBounds::instance) return;
  // Every shot must end: a level without bounds of its own plays inside a box around its objects.
  engine::log::Info("LevelManager: the level sets no LevelBounds; fitting them around its objects");
  gameObject().AddComponent<LevelBounds>();
}

void LevelManager::StartGame() {
  SetShown(tabsCanvasRef, false);
  StartSequence("StartGameCo", StartGameCo());
}

engine::Sequence LevelManager::StartGameCo() {
  co_await engine::WaitEndOfFrame{};
  Raise(onGameStart, "onGameStart");
}

// --- shots and slow motion ---

void LevelManager::OnBulletShot() {
  Raise(onBulletShot, "onBulletShot");
  SetShown(tabsCanvasRef, false);
  SetShown(goldenGunCanvasRef, false);
}

void LevelManager::OnGoldenBulletShot() {
  Raise(onGoldenBulletShot, "onGoldenBulletShot");
  world().SetTimeScale(0.5f);
}

void LevelManager::InvokeSlowMoEvent() { Raise(onSlowMo, "onSlowMo"); }

void LevelManager::GoldenExperienceClicked() {
  SetShown(tutorialCanvasRef, false);
  SetShown(tabsCanvasRef, false);
  SetShown(levelDisplayCanvasRef, false);
}

void LevelManager::GoldenExperienceStopped() {
  SetShown(tutorialCanvasRef, true);
  SetShown(tabsCanvasRef, true);
  SetShown(levelDisplayCanvasRef, true);
}

// --- enemy registry ---

void LevelManager::AddEnemy(engine::GameObject* enemyToAdd) {
  if (enemyToAdd != nullptr) enemies.emplace_back(enemyToAdd);
  ++totalEnemies;
  currentEnemies = totalEnemies;
  if (enemyCountCanvasRef) {
    if (auto* counter = enemyCountCanvasRef->GetComponentInChildren<EnemyCountCanvas>(true))
      counter->UpdateDisplay();
  }
}

void LevelManager::OnEnemyDeath(engine::GameObject* enemyToTake) {
  if (enemyToTake != nullptr) {
    for (auto it = enemies.begin(); it != enemies.end(); ++it) {
      if (it->Get() == enemyToTake) {
        enemies.erase(it);
        break;
      }
    }
  }
  --currentEnemies;
  if (enemyCountCanvasRef) {
    if (auto* counter = enemyCountCanvasRef->GetComponentInChildren<EnemyCountCanvas>(true))
      counter->UpdateDisplay();
  }
  if (currentEnemies <= 0) StartSequence("CheckForWin", CheckForWin());
}

// --- winning ---

void LevelManager::JustWinGame() { StartSequence("CheckForWin", CheckForWin()); }

engine::Sequence LevelManager::CheckForWin() {
  co_await engine::WaitEndOfFrame{};
  // A loss in the same frame takes precedence; a win already under way is not begun again (two
  // checks of one frame, or a forced win after the count reached 0, would open two win screens).
  if (!lost && !won) StartSequence("WinCo", WinCo());
}

engine::Sequence LevelManager::WinCo() {
  Raise(onAllKill, "onAllKill");
  won = true;
  SetShown(retryLevelCanvasRef, false);
  co_await engine::WaitSeconds{0.25f};

  world().SetTimeScale(1);
  constexpr float kBeforeReplay = 0.75f;
  // The frame this wait ends in begins the replay: the recorder takes the bodies over as it begins.
  engine::ReplayRecorder::For(world()).ExpectPlaybackAt(time().time + kBeforeReplay);
  co_await engine::WaitSeconds{kBeforeReplay};

  ShowReplayCanvas();
  engine::ReplayRecorder::For(world()).BeginPlayback();
  isPlayBack = true;
  co_await engine::WaitEndOfFrame{};

  Raise(onPlayBack, "onPlayBack");
  WinGame();
}

void LevelManager::WinGame() {
  LogLevelAchieved();
  StartSequence("CheckForPlayBackFinish", CheckForPlayBackFinish());
  IncreaseLevel();
  Raise(onWin, "onWin");
}

void LevelManager::WinHordeLevel() {
  world().SetTimeScale(1);
  LogLevelAchieved();
  IncreaseLevel();
  Raise(onLose, "onLose");
  InterstitialGate();
}

namespace {

// The fields every level event carries, with room for one more, built in place: the win's event
// is sent in the kill-cam's first frame, where a map of strings would allocate.
class LevelEventFields {
 public:
  explicit LevelEventFields(const std::vector<std::string>& obstacleNames) {
    const auto [end, error] = std::to_chars(level_, level_ + sizeof level_, SaveManager::HighestLevel());
    Add("fb_level",
        std::string_view(level_, error == std::errc() ? static_cast<std::size_t>(end - level_) : 0));
    // Every name goes under the same key in turn, so the event carries the last one.
    if (!obstacleNames.empty()) Add("Obstacle", std::string_view(obstacleNames.back()));
    int averageFps = 0;
    if (FPSCanvas::instance && FPSCanvas::instance->totalCounted != 0) {
      averageFps = FPSCanvas::instance->totalFPS / FPSCanvas::instance->totalCounted;
    }
    Add("Average_FPS", averageFps);
  }
  LevelEventFields(const LevelEventFields&) = delete;
  LevelEventFields& operator=(const LevelEventFields&) = delete;

  void Add(std::string_view key, std::variant<int, float, std::string_view> value) {
    fields_[count_++] = {key, value};
  }
  std::span<const engine::services::AnalyticsField> View() const { return {fields_.data(), count_}; }

 private:
  char level_[16];
  std::array<engine::services::AnalyticsField, 4> fields_{};
  std::size_t count_ = 0;
};

}  // namespace

void LevelManager::LogLevelAchieved() {
  LevelEventFields fields(obstacleNames);
  float coinsEarned = 0;
  if (CurrencyManager::instance) {
    coinsEarned = CurrencyManager::instance->coinsToAdd * CurrencyManager::instance->rewardAdCoinMultiplier;
  }
  fields.Add("coins_earned", coinsEarned);
  engine::services::Platform::Get().GetAnalytics().LogEvent(
      "fb_mobile_level_achieved", static_cast<float>(SaveManager::HighestLevel()), fields.View());
}

void LevelManager::IncreaseLevel() {
  if (increasedLevel) return;
  increasedLevel = true;
  SaveManager::SetHighestLevel(SaturatingAdd(SaveManager::HighestLevel(), 1));
  SaveManager::SetLevelToLoad(nextLevel);
  if (MissionManager::instance)
    MissionManager::instance->TryLogMissionEvent(MissionObj::MissionType::LevelComplete);
}

// --- kill-cam wait and the interstitial gate ---

engine::Sequence LevelManager::CheckForPlayBackFinish() {
  engine::ReplayRecorder& recorder = engine::ReplayRecorder::For(world());
  const float duration = recorder.duration();
  float t = 0;
  while (t < duration) {
    t += time().deltaTime;
    co_await engine::WaitFrame{};
  }
  // A kill-cam slowed around its kills takes longer than the recording: its end counts, in recorded
  // time, so the screens never open over a replay still playing.
  co_await engine::WaitUntil{[&recorder] { return !recorder.isReplaying() || recorder.playbackFinished(); }};
  co_await engine::WaitSeconds{0.15f};
  InterstitialGate();
}

void LevelManager::InterstitialGate() {
  if (AdsManager::ReadyForInterstitial() != nullptr) {
    showWinOnHidden_ =
        Ads().onInterstitialHidden.Attach([this](const std::string& id) { ShowWinCanvas(id); });
    setAdTimeOnHidden_ = Ads().onInterstitialHidden.Attach([this](const std::string& id) { SetAdTime(id); });
    displayedConnection_ =
        Ads().onInterstitialDisplayed.Attach([this](const std::string& id) { OnInterDisplayed(id); });
    StartSequence("TryShowInterstitial", TryShowInterstitial());
  } else {
    ShowWinCanvas(std::string());
  }
}

engine::Sequence LevelManager::TryShowInterstitial() {
  const std::string unit = AdsManager::instance ? AdsManager::instance->interstitialAdUnitId : std::string();
  for (int attempt = 0; attempt < kInterstitialAttempts; ++attempt) {
    // Once displayed, the win screen follows from the hidden notification.
    if (interDisplayed) co_return;
    Ads().ShowInterstitial(unit);
    co_await engine::WaitRealSeconds{kInterstitialRetrySeconds};
  }
  ShowWinCanvas(std::string());
}

void LevelManager::OnInterDisplayed(const std::string& /*adID*/) {
  displayedConnection_.Disconnect();
  interDisplayed = true;
}

void LevelManager::SetAdTime(const std::string& /*adID*/) {
  setAdTimeOnHidden_.Disconnect();
  SaveManager::SetLastAdTime(SaveManager::NowTimeStamp());
}

void LevelManager::ShowWinCanvas(const std::string& /*adID*/) {
  StartSequence("ShowWinCanvasCo", ShowWinCanvasCo());
}

// --- follow-up screens ---

engine::Sequence LevelManager::ShowWinCanvasCo() {
  // A late hidden notification must not open a second win screen.
  showWinOnHidden_.Disconnect();
  if (PlayerController::instance) PlayerController::instance->PlayEndAnim();
  if (CameraController::instance) CameraController::instance->PlayEndAnim();
  SetShown(replayCanvasRef, false);

  // Without a shooter there is no end animation to wait for.
  co_await engine::WaitUntil{
      [] { return !PlayerController::instance || PlayerController::instance->endAnimDone; }};

  if (MissionManager::instance && MissionManager::instance->hasCompleteMission()) {
    missionCanvasRef = Create(missionCanvas);
    // The mission screen removes itself when the player closes it.
    co_await engine::WaitUntil{[this] { return !missionCanvasRef; }};
  }

  // A follow-up screen the level does not set, or one that cannot be created, is skipped with a log
  // line and the choice goes on: the win screen at the end of the chain always opens, so the coins
  // are always credited and the player is never left without a control.
  if (GearDropHandler::instance && !GearDropHandler::instance->GearUnlocked()) {
    GearDropHandler::instance->OpenGearDropCanvas();
    SetShown(replayCanvasRef, false);
    co_return;
  }
  if (briefCaseLevel) {
    briefCaseCanvasRef = CreateFollowUp(briefCaseCanvas, "briefCaseCanvas");
    if (briefCaseCanvasRef) co_return;
  }
  const int highestLevel = SaveManager::HighestLevel();
  const bool gunFeatureOn = MaxVariablesManager::GunMeta() == 1.0f;
  const int levelWon = SaturatingAdd(highestLevel, -1);
  const bool unlocksGun = (sniperRifleObj && levelWon == sniperRifleObj->unlockLevel) ||
                          (assaultRifleObj && levelWon == assaultRifleObj->unlockLevel);
  if (gunFeatureOn && unlocksGun && CreateFollowUp(gunUnlockedCanvas, "gunUnlockedCanvas")) co_return;

  if (!OpenOfferBeforeWin()) CreateFollowUp(winCanvas, "winCanvas");
  SetShown(replayCanvasRef, false);
}

bool LevelManager::OpenOfferBeforeWin() {
  if (SaveManager::GoldenKeyCount() >= 1) {
    if (engine::GameObject* chest = CreateFollowUp(goldenChestCanvas, "goldenChestCanvas")) {
      if (auto* screen = chest->GetComponentInChildren<GoldenChestCanvas>(true))
        screen->winCanvas = winCanvas;
      return true;
    }
  }
  if (CanShowShop()) {
    if (engine::GameObject* offer = CreateFollowUp(buyBulletCanvas, "buyBulletCanvas")) {
      if (auto* screen = offer->GetComponentInChildren<BuyItemCanvas>(true)) screen->winCanvas = winCanvas;
      return true;
    }
  }
  if (CanShowGearShop()) {
    if (engine::GameObject* offer = CreateFollowUp(buyGearCanvas, "buyGearCanvas")) {
      if (auto* screen = offer->GetComponentInChildren<BuyItemCanvas>(true)) screen->winCanvas = winCanvas;
      return true;
    }
  }
  return false;
}

engine::GameObject* LevelManager::CreateFollowUp(const std::shared_ptr<const engine::Template>& tmpl,
                                                 const char* field) {
  if (!tmpl) {
    engine::log::Info(std::string("LevelManager: no ") + field + " in this level; the next screen follows");
    return nullptr;
  }
  engine::GameObject* screen = Create(tmpl);
  if (screen == nullptr) engine::log::Info(std::string("LevelManager: ") + field + " skipped");
  return screen;
}

// Shop moments, on the already advanced level: after winning level 7, 27, 47, … the bullet skin offer;
// after 22, 42, 62, … the gear offer.
bool LevelManager::CanShowShop() const {
  const int level = SaveManager::HighestLevel();
  return level == 8 || (level > 7 && (level - 8) % 20 == 0);
}

bool LevelManager::CanShowGearShop() const {
  const int level = SaveManager::HighestLevel();
  return level >= 23 && (level - 3) % 20 == 0;
}

// --- losing ---

void LevelManager::LoseGame() {
  // Two causes in one moment (a civilian and an obstacle) lose the level once: one lose screen.
  if (lost) return;
  const LevelEventFields fields(obstacleNames);
  engine::services::Platform::Get().GetAnalytics().LogEvent(
      "Level Failed", static_cast<float>(SaveManager::HighestLevel()), fields.View());
  StartSequence("LoseCo", LoseCo());
  lost = true;
  Raise(onLose, "onLose");
}

engine::Sequence LevelManager::LoseCo() {
  co_await engine::WaitSeconds{0.25f};
  world().SetTimeScale(1);
  Create(loseCanvas);
}

// --- reload and next level ---

void LevelManager::ReplayLevel() {
  // One reload per level attempt: presses during the pause before it must not start it again.
  if (reloading) return;
  reloading = true;
  StartSequence("ReplayLevelCo", ReplayLevelCo());
}

engine::Sequence LevelManager::ReplayLevelCo() {
  // Scaled seconds × time scale: 0.8 s of real time at any time scale.
  co_await engine::WaitSeconds{world().timeScale() * 0.8f};
  auto* scenes = world().GetModule<engine::SceneManager>();
  if (scenes == nullptr || scenes->activeSceneName().empty()) {
    engine::log::Error("ReplayLevel: no scene is loaded to reload");
    co_return;
  }
  LoadScene(scenes->activeSceneName());
}

void LevelManager::PlayNextLevel() { LoadScene(nextLevel); }

void LevelManager::LoadScene(const std::string& name) {
  auto* scenes = world().GetModule<engine::SceneManager>();
  if (scenes == nullptr) {
    engine::log::Error("LevelManager: no scene manager to load '" + name + "'");
    return;
  }
  if (scenes->CanLoad(name)) {
    scenes->LoadScene(name);
    return;
  }
  // A level that names no scene of the game must not leave the player stuck: start again at the
  // first level, as the loading screen does.
  engine::log::Warning("LevelManager: no scene '" + name + "' to load; loading " + kFirstLevel);
  if (scenes->CanLoad(kFirstLevel)) scenes->LoadScene(kFirstLevel);
}

// --- helpers ---

void LevelManager::Raise(const LevelHandler& event, const char* name) {
  if (engine::trace::Enabled()) engine::trace::Emit("event", {{"name", name}});
  event.Raise();
}

engine::GameObject* LevelManager::Create(const std::shared_ptr<const engine::Template>& tmpl) {
  if (!tmpl) return nullptr;
  try {
    return &engine::Instantiate(world(), *tmpl);
  } catch (const engine::ContentError& e) {
    // A broken screen template costs that screen, not the level.
    engine::log::Error("LevelManager: cannot create '" + tmpl->path + "': " + e.what());
    return nullptr;
  }
}

// --- reflection ---

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
  t.Field("winCanvas", &LevelManager::winCanvas)
      .Field("loseCanvas", &LevelManager::loseCanvas)
      .Field("replayCanvas", &LevelManager::replayCanvas)
      .Field("enemyCountCanvas", &LevelManager::enemyCountCanvas)
      .Field("retryLevelCanvas", &LevelManager::retryLevelCanvas)
      .Field("levelDisplayCanvas", &LevelManager::levelDisplayCanvas)
      .Field("tutorialCanvas", &LevelManager::tutorialCanvas)
      .Field("currencyManager", &LevelManager::currencyManager)
      .Field("currencyCanvas", &LevelManager::currencyCanvas)
      .Field("tabsCanvas", &LevelManager::tabsCanvas)
      .Field("fpsCanvas", &LevelManager::fpsCanvas)
      .Field("goldenGunCanvas", &LevelManager::goldenGunCanvas)
      .Field("buyBulletCanvas", &LevelManager::buyBulletCanvas)
      .Field("buyGearCanvas", &LevelManager::buyGearCanvas)
      .Field("goldenChestCanvas", &LevelManager::goldenChestCanvas)
      .Field("userSettingsCanvas", &LevelManager::userSettingsCanvas)
      .Field("titleCanvas", &LevelManager::titleCanvas)
      .Field("briefCaseCanvas", &LevelManager::briefCaseCanvas)
      .Field("notEnoughMoneyCanvas", &LevelManager::notEnoughMoneyCanvas)
      .Field("gunUnlockedCanvas", &LevelManager::gunUnlockedCanvas)
      .Field("missionCanvas", &LevelManager::missionCanvas)
      .Field("nextLevel", &LevelManager::nextLevel)
      .Field("obstacleNames", &LevelManager::obstacleNames)
      .Field("sniperRifleObj", &LevelManager::sniperRifleObj)
      .Field("assaultRifleObj", &LevelManager::assaultRifleObj)
      .State("won", &LevelManager::won)
      .State("lost", &LevelManager::lost)
      .State("totalEnemies", &LevelManager::totalEnemies)
      .State("currentEnemies", &LevelManager::currentEnemies)
      .State("headShots", &LevelManager::headShots)
      .State("enemies", &LevelManager::enemies)
      .State("isPlayBack", &LevelManager::isPlayBack)
      .State("briefCaseLevel", &LevelManager::briefCaseLevel)
      .State("increasedLevel", &LevelManager::increasedLevel)
      .State("interDisplayed", &LevelManager::interDisplayed)
      .State("reloading", &LevelManager::reloading)
      .State("enemyCountCanvasRef", &LevelManager::enemyCountCanvasRef)
      .State("retryLevelCanvasRef", &LevelManager::retryLevelCanvasRef)
      .State("levelDisplayCanvasRef", &LevelManager::levelDisplayCanvasRef)
      .State("tutorialCanvasRef", &LevelManager::tutorialCanvasRef)
      .State("currencyManagerRef", &LevelManager::currencyManagerRef)
      .State("currencyCanvasRef", &LevelManager::currencyCanvasRef)
      .State("tabsCanvasRef", &LevelManager::tabsCanvasRef)
      .State("goldenGunCanvasRef", &LevelManager::goldenGunCanvasRef)
      .State("userSettingsCanvasRef", &LevelManager::userSettingsCanvasRef)
      .State("titleCanvasRef", &LevelManager::titleCanvasRef)
      .State("replayCanvasRef", &LevelManager::replayCanvasRef)
      .State("briefCaseCanvasRef", &LevelManager::briefCaseCanvasRef)
      .State("missionCanvasRef", &LevelManager::missionCanvasRef)
      .Operation("StartGame", &LevelManager::StartGame)
      .Operation("OnBulletShot", &LevelManager::OnBulletShot)
      .Operation("OnGoldenBulletShot", &LevelManager::OnGoldenBulletShot)
      .Operation("InvokeSlowMoEvent", &LevelManager::InvokeSlowMoEvent)
      .Operation("JustWinGame", &LevelManager::JustWinGame)
      .Operation("WinHordeLevel", &LevelManager::WinHordeLevel)
      .Operation("LoseGame", &LevelManager::LoseGame)
      .Operation("WinGame", &LevelManager::WinGame)
      .Operation("LogLevelAchieved", &LevelManager::LogLevelAchieved)
      .Operation("IncreaseLevel", &LevelManager::IncreaseLevel)
      .Operation("PlayNextLevel", &LevelManager::PlayNextLevel)
      .Operation("ReplayLevel", &LevelManager::ReplayLevel)
      .Operation("GoldenExperienceClicked", &LevelManager::GoldenExperienceClicked)
      .Operation("GoldenExperienceStopped", &LevelManager::GoldenExperienceStopped)
      // The argument names the enemy object by path; none (null) registers or reports a shot.
      .OperationFn("AddEnemy",
                   [](LevelManager& self, const nlohmann::json& arg) {
                     self.AddEnemy(self.ObjectArgument(arg, "AddEnemy"));
                   })
      .OperationFn("OnEnemyDeath", [](LevelManager& self, const nlohmann::json& arg) {
        self.OnEnemyDeath(self.ObjectArgument(arg, "OnEnemyDeath"));
      });
}

engine::GameObject* LevelManager::ObjectArgument(const nlohmann::json& arg, const char* operation) const {
  if (arg.is_null()) return nullptr;
  if (!arg.is_string())
    throw engine::ContentError("", "", operation, "bad argument: expected an object path or null");
  engine::GameObject* object = world().FindObject(arg.get<std::string>(), true);
  if (object == nullptr) {
    throw engine::ContentError("", "", operation, "bad argument: no object '" + arg.get<std::string>() + "'");
  }
  return object;
}

}  // namespace Torvex
