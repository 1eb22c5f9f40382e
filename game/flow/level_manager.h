#pragma once
// The hub of one level, from the scene's start to the next scene load.
//
// It creates the screens every level shows, keeps the enemy registry, raises the eight level events
// the rest of the game listens to, runs the win sequence (slow-motion finish, kill-cam, logging,
// level advance, optional interstitial, follow-up screens) and the lose sequence, and reloads the
// level or loads the next one. Its course through a level:
//
//   starting → aiming → in flight → winning → kill-cam → interstitial → follow-up screens
//                                 ↘ lost
//
// Nothing returns to an earlier state: every way on is a scene load, which ends this manager and every
// screen it created. It keeps no lasting state of its own; the level reached and the scene to load
// next live in the progress store (SaveManager::HighestLevel(), SaveManager::LevelToLoad()).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/scene/template.h"
#include "engine/services/analytics.h"
#include "game/shops/gun_category_obj.h"

namespace Torvex {

class LevelManager final : public engine::Component {
 public:
  using LevelHandler = engine::Event<>;

  // The level's manager, set when it wakes; absent once its scene is gone.
  static inline engine::Ref<LevelManager> instance;

  // --- level events (raised only here; handlers run in the order attached) ---
  LevelHandler onGameStart;         // the end of the frame in which the player pressed start
  LevelHandler onBulletShot;        // the shooter fired the bullet
  LevelHandler onGoldenBulletShot;  // the golden gun starts firing
  LevelHandler onSlowMo;            // the bullet became active and slowed time
  LevelHandler onAllKill;           // the last enemy is dead and the level is won
  LevelHandler onPlayBack;          // the kill-cam replay has begun
  LevelHandler onWin;               // right after onPlayBack
  LevelHandler onLose;              // the level is lost, or a horde level ended by an obstacle

  // --- templates (level design data) ---
  std::shared_ptr<const engine::Template> winCanvas;
  std::shared_ptr<const engine::Template> loseCanvas;
  std::shared_ptr<const engine::Template> replayCanvas;
  std::shared_ptr<const engine::Template> enemyCountCanvas;
  std::shared_ptr<const engine::Template> retryLevelCanvas;
  std::shared_ptr<const engine::Template> levelDisplayCanvas;
  std::shared_ptr<const engine::Template> tutorialCanvas;
  std::shared_ptr<const engine::Template> currencyManager;
  std::shared_ptr<const engine::Template> currencyCanvas;
  std::shared_ptr<const engine::Template> tabsCanvas;
  std::shared_ptr<const engine::Template> fpsCanvas;
  std::shared_ptr<const engine::Template> goldenGunCanvas;
  std::shared_ptr<const engine::Template> buyBulletCanvas;
  std::shared_ptr<const engine::Template> buyGearCanvas;
  std::shared_ptr<const engine::Template> goldenChestCanvas;
  std::shared_ptr<const engine::Template> userSettingsCanvas;
  std::shared_ptr<const engine::Template> titleCanvas;
  std::shared_ptr<const engine::Template> briefCaseCanvas;
  std::shared_ptr<const engine::Template> notEnoughMoneyCanvas;
  std::shared_ptr<const engine::Template> gunUnlockedCanvas;
  std::shared_ptr<const engine::Template> missionCanvas;

  // --- level settings (level design data) ---
  std::string nextLevel;                   // scene of the level that follows this one
  std::vector<std::string> obstacleNames;  // reported with the level's analytics events
  std::shared_ptr<GunCategoryObj> sniperRifleObj;
  std::shared_ptr<GunCategoryObj> assaultRifleObj;

  // --- run-time state ---
  bool won = false;   // the win sequence has begun
  bool lost = false;  // LoseGame ran; blocks the win sequence and the bullet's hits
  int totalEnemies = 0;
  int currentEnemies = 0;
  int headShots = 0;
  std::vector<engine::Ref<engine::GameObject>> enemies;  // registered enemy objects
  bool isPlayBack = false;
  bool briefCaseLevel = false;  // set by the level's briefcase

  // The screens created from the templates; other screens hide and show them through these.
  engine::Ref<engine::GameObject> enemyCountCanvasRef;
  engine::Ref<engine::GameObject> retryLevelCanvasRef;
  engine::Ref<engine::GameObject> levelDisplayCanvasRef;
  engine::Ref<engine::GameObject> tutorialCanvasRef;
  engine::Ref<engine::GameObject> currencyManagerRef;
  engine::Ref<engine::GameObject> currencyCanvasRef;
  engine::Ref<engine::GameObject> tabsCanvasRef;
  engine::Ref<engine::GameObject> goldenGunCanvasRef;
  engine::Ref<engine::GameObject> userSettingsCanvasRef;
  engine::Ref<engine::GameObject> titleCanvasRef;
  engine::Ref<engine::GameObject> replayCanvasRef;
  engine::Ref<engine::GameObject> briefCaseCanvasRef;
  engine::Ref<engine::GameObject> missionCanvasRef;

  // --- operations ---
  // Registers one enemy; `enemyToAdd` may be null (an enemy's shot). The current count is set equal
  // to the total, so a registration after a death counts the dead as alive again.
  void AddEnemy(engine::GameObject* enemyToAdd);
  // Reports one death; `enemyToTake` may be null (a destroyed shot). At 0 or below, checks for the win
  // at the end of the frame.
  void OnEnemyDeath(engine::GameObject* enemyToTake);
  void StartGame();
  void OnBulletShot();
  void OnGoldenBulletShot();
  void InvokeSlowMoEvent();
  // Win now, whatever the enemy count says.
  void JustWinGame();
  // A horde level ended because the bullet hit an obstacle: logged and advanced as a win, announced
  // with onLose, no kill-cam.
  void WinHordeLevel();
  void LoseGame();
  void WinGame();
  void LogLevelAchieved();
  // Advances the saved level at most once per level attempt.
  void IncreaseLevel();
  void PlayNextLevel();
  // Reloads the level after 0.8 s of real time; once under way, further calls do nothing.
  void ReplayLevel();
  bool reloadUnderWay() const { return reloading; }
  void GoldenExperienceClicked();
  void GoldenExperienceStopped();

  static void Reflect(engine::TypeBuilder<LevelManager>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Handlers of the ad service's interstitial notifications (the argument is the ad unit).
  void ShowWinCanvas(const std::string& adID);
  void SetAdTime(const std::string& adID);
  void OnInterDisplayed(const std::string& adID);
  bool CanShowShop() const;
  bool CanShowGearShop() const;

  engine::Sequence StartCo();
  engine::Sequence StartGameCo();
  engine::Sequence CheckForWin();
  engine::Sequence WinCo();
  engine::Sequence CheckForPlayBackFinish();
  engine::Sequence TryShowInterstitial();
  engine::Sequence ShowWinCanvasCo();
  engine::Sequence LoseCo();
  engine::Sequence ReplayLevelCo();

  void Raise(const LevelHandler& event, const char* name);
  void InterstitialGate();
  // The kill-cam's "REPLAY" screen, built switched off with the level and shown when the replay begins
  // (recorded in the trace as a spawn then); built at that moment when it could not be prepared.
  void PrepareReplayCanvas();
  void ShowReplayCanvas();
  // Gives the level fitted bounds when its scene sets none.
  void EnsureBounds();
  engine::GameObject* Create(const std::shared_ptr<const engine::Template>& tmpl);
  // A follow-up screen of the won level, or null (logged) when the level has none or it cannot be
  // created; `field` names the template.
  engine::GameObject* CreateFollowUp(const std::shared_ptr<const engine::Template>& tmpl, const char* field);
  // The golden chest, bullet skin or gear offer that comes before the win screen; false when none opened.
  bool OpenOfferBeforeWin();
  // An operation's argument naming an object by path; null names none.
  engine::GameObject* ObjectArgument(const nlohmann::json& arg, const char* operation) const;
  void LoadScene(const std::string& name);

  bool increasedLevel = false;
  bool interDisplayed = false;
  bool reloading = false;              // ReplayLevel is under way: the scene is about to load again
  bool replayCanvasPrepared_ = false;  // the replay screen waits switched off, not yet shown

  engine::Connection showWinOnHidden_;
  engine::Connection setAdTimeOnHidden_;
  engine::Connection displayedConnection_;
};

}  // namespace Torvex
