/*
 * Runs a live enemy from its level registration to its death and the hand-over to the replay twin.
 * Start counts it with the level flow and attaches handlers to the level's events; from then on
 * those events start the walk, fire the shot, stop the character or begin the kill-cam. A hit
 * arrives as HeadShot or BodyShot followed by Die, an order that matters because both return at
 * once when `dead` is set. `headShotted` carries the kind of hit from the first call to the coins
 * paid in the second. Effects, popups and the twin are prepared in Start, which keeps that work
 * out of the kill and replay frames.
 */
#include "game/world/enemy_controller.h"

#include "game/shooter/camera_shake.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/flow/level_manager.h"
#include "game/missions/mission_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/general_format.h"
#include "game/progress/save_manager.h"
#include "game/screens/haptic_feedback.h"
#include "game/world/die_argument.h"
#include "game/world/enemy_bullet_controller.h"
#include "game/world/enemy_controller_playback.h"
#include "game/world/enemy_twins.h"
#include "game/world/spawn.h"
#include "game/world/world_playback.h"

namespace Torvex {

namespace {

constexpr std::size_t kPooledDeathEffects = 12;
constexpr std::size_t kPooledPopups = 8;

// Without a mission manager in the scene the event is dropped, so an enemy also works in a level
// that has none.
void LogMission(MissionObj::MissionType type) {
  if (MissionManager::instance) MissionManager::instance->TryLogMissionEvent(type);
}

// A popup template without that child, or without a text below it, is shown with the line left as
// designed.
void SetPopupText(engine::GameObject& popup, std::size_t child, const std::string& text) {
  engine::GameObject* line = popup.Child(child);
  if (line == nullptr) return;
  if (auto* label = line->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

}  // namespace

// Only the x part of moveSpeed counts, and the limit itself belongs to the slow side: 1.5 gives
// 1.5, while 1.6 gives 3.
float WalkAnimationSpeed(bool moving, const MovementSettings& settings) {
  if (!moving) return 0;
  return settings.moveSpeed.x <= 1.5f ? 1.5f : 3.0f;
}

std::string KillPopupAmount(float coins) {
  // The amounts a kill pays, written at once into a short string (GeneralFormat's working strings
  // would allocate in the kill frame); the same text GeneralFormat gives in its plain range.
  const double value = coins;
  // Within these limits %.7g never turns to exponent form: 12.5 becomes "+12.5" and 9999999 keeps
  // its seven digits, while 1e7 would print as "1e+07". The longest result, a sign and seven
  // digits after "0.000", fits the 24 characters with room to spare. Infinity, NaN and values
  // outside the range take the GeneralFormat path below.
  if (std::isfinite(value) && std::fabs(value) < 1e7 && (value == 0 || std::fabs(value) >= 1e-4)) {
    char text[24];
    std::snprintf(text, sizeof text, "+%.7g", value);
    return text;
  }
  return std::string("+").append(GeneralFormat(coins));
}

// --- creation and start ---

void EnemyController::Awake() {
  movement = GetComponent<Movement>();
  anim = GetComponent<engine::Animator>();
  if (!anim) anim = GetComponentInChildren<engine::Animator>();
  if (auto* own = GetComponent<RagdollController>()) ragdoll = own;
  // An enemy that shoots swaps its whole animator controller, so `gunAnim` has to supply the
  // "MoveSpeed" walk as well; LateUpdate goes on setting it.
  if (canShoot && anim && gunAnim) anim->SetRuntimeAnimatorController(gunAnim);
  gameObject().SetLayerRecursively(engine::layers::FromName("Enemy").value_or(engine::layers::kEnemy));
}

void EnemyController::Start() {
  // Done before any StartWalk, because the walk is handed these settings when it begins. A base
  // speed of 2 becomes 8 for a surfer.
  if (isSurfing) movementSettings.moveSpeed = movementSettings.moveSpeed * 4;
  if (ragdoll) ragdoll->DisableRagdoll();
  SetRagdollInterpolation();
  if (LevelManager* level = LevelManager::instance.Get()) {
    level->AddEnemy(bodyPoint.Get());
    if (canShoot) {
      // Stands for the shot this enemy will fire: the player must destroy it too.
      level->AddEnemy(nullptr);
      if (gun) gun->SetActive(true);
    }
    connections_ += level->onLose.Attach([this] { OnLose(); });
    connections_ += level->onWin.Attach([this] { OnWin(); });
    connections_ += level->onPlayBack.Attach([this] { OnPlayBack(); });
    connections_ += level->onSlowMo.Attach([this] { OnSlowMo(); });
    connections_ += level->onGoldenBulletShot.Attach([this] { OnGoldenBulletShot(); });
  } else if (canShoot && gun) {
    gun->SetActive(true);
  }
  if (movementSettings.pathingMode == MovementSettings::PathingType::sequencePoints && moveOnStart)
    StartWalk();
  twin_ = PrepareTwin<EnemyControllerPlayBack>(gameObject());
  // Noted as soon as it is prepared; OnPlayBack notes again, since the twin it takes can be a new
  // one if this one was removed.
  EnemyTwins::Of(world()).Note(*twin_);
  // Enough for the deaths of one shot to overlap; a busier shot builds more.
  if (SaveManager::BloodOn() == 1) PreparePooled(*this, "deathFX", deathFX, kPooledDeathEffects);
  PreparePooled(*this, "headshotTextPrefab", headshotTextPrefab, kPooledPopups);
  if (canShoot) PrepareOwnPooled(*this, "bullet", bullet);
}

void EnemyController::LateUpdate() {
  if (isSurfing || !anim) return;
  // An enemy without a Movement counts as standing and gets 0.
  anim->SetFloat("MoveSpeed", WalkAnimationSpeed(movement && movement->moving(), movementSettings));
}

void EnemyController::SetRagdollInterpolation() {
  if (!ragdoll) return;
  for (const auto& body : ragdoll->ragdollRbs) {
    if (body) body->SetInterpolate(true);
  }
}

// --- walking ---

void EnemyController::StartWalk() {
  if (!movement) return;
  // One walk at a time: a walk left running beside a new one would move the character twice over.
  StopWalk();
  // The handle is kept so that StopWalk can end this very sequence on a loss, on death or before
  // another walk.
  movementCo = StartSequence("MovementSeuquence", movement->MovementSeuquence(movementSettings));
}

void EnemyController::StopWalk() {
  if (movementCo) StopSequence(movementCo);
  // Emptied so that a second StopWalk finds nothing to stop; callers need not check whether a walk
  // is running.
  movementCo = {};
}

// --- level events ---

void EnemyController::OnSlowMo() {
  // The scale is read once, when the wait begins: a shootDelay of 0.5 at a scale of 0.1 waits 0.05
  // scaled seconds, which last half a real second as long as the scale stays there.
  if (canShoot) StartSequence("ShootCo", ShootCo());
  if (hasKnife || isHorde || runOnShoot) StartWalk();
}

// Under the golden gun the world never slows for the bullet, so no enemy fires: the shot this enemy
// stood for will never come, and the level is won when the golden bullets have killed everyone.
void EnemyController::OnGoldenBulletShot() {
  if (canShoot && !shotCleared && LevelManager::instance) {
    // Set before the report, so a further golden shot, or one raised from within the report,
    // cannot clear the same count twice. The null matches the null entry added in Start.
    shotCleared = true;
    LevelManager::instance->OnEnemyDeath(nullptr);
  }
}

void EnemyController::OnLose() {
  StopWalk();
  // Ending the sequence only stops the route from being advanced; the Movement is told separately
  // to halt.
  if (movement) movement->StopMovement();
}

void EnemyController::OnWin() { SetRagdollInterpolation(); }

// Undoes what Die did to the body: the ragdoll goes off and the collider comes back on. `dead` is
// left alone, so an enemy killed in live play still ignores hits and cannot pay or report again
// during the replay.
void EnemyController::OnPlayBack() {
  if (ragdoll) ragdoll->DisableRagdoll();
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(true);
  auto& twin = TakeTwin(gameObject(), twin_);
  EnemyTwins::Of(world()).Note(twin);
  twin.run = run;
  twin.headshotTextPrefab = headshotTextPrefab;
  twin.headshotTextSpawnPoint = headshotTextSpawnPoint;
  twin.isSurfing = isSurfing;
  twin.bodyPoint = bodyPoint;
  if (audioSource) {
    twin.audioSource = audioSource;
    twin.replayGrunt = replayGrunt;
  }
  if (isSurfing) {
    twin.surfboardRef = surfboardRef;
    twin.surfboardParentRef = surfboardParentRef;
    // Comes last because it reads the two board references just handed over; Die had detached the
    // board from the character.
    twin.AttachSurfboard();
  }
}

// --- the shot ---

engine::Sequence EnemyController::ShootCo() {
  // Counted in scaled time from the slow-motion event: at the slow-motion scale this is shootDelay
  // seconds of real time.
  co_await engine::WaitSeconds{shootDelay * time().timeScale()};
  // Fired whether or not this enemy died meanwhile: its extra count is cleared only by the shot.
  engine::GameObject* shot = SpawnPooled(*this, "bullet", bullet, MarkerPosition(*this, shootPoint),
                                         engine::Quat::Identity(), EffectPool::Use::Once);
  if (shot == nullptr) {
    engine::log::Error("'" + gameObject().Path() + "': field 'EnemyController.bullet': no shot to fire");
    co_return;
  }
  if (auto* controller = shot->GetComponent<EnemyBulletController>()) {
    controller->target = target;
    controller->speed = shootSpeed;
  }
}

// --- hits and death ---

void EnemyController::ShowPopup(const char* label, bool headshot) {
  engine::GameObject* popup = SpawnPooled(*this, "headshotTextPrefab", headshotTextPrefab,
                                          MarkerPosition(*this, headshotTextSpawnPoint));
  if (popup == nullptr) return;
  // HeadShot and BodyShot run before Die, so this amount is asked for before the kill reaches the
  // currency manager. With no manager the popup reads "+0".
  const float coins = CurrencyManager::instance ? CurrencyManager::instance->GetRecentAmount(headshot) : 0.0f;
  SetPopupText(*popup, 0, label);
  SetPopupText(*popup, 1, KillPopupAmount(coins));
}

void EnemyController::HeadShot() {
  if (dead) return;
  // Die passes this on to choose the coins, so it must be set first. A head kill logs two mission
  // events, Headshot here and KillEnemy in Die.
  headShotted = true;
  LogMission(MissionObj::MissionType::Headshot);
  ShowPopup("HEADSHOT!", true);
  CameraShake::Kick();
}

void EnemyController::BodyShot() {
  if (dead) return;
  ShowPopup("BODYSHOT!", false);
}

void EnemyController::Die(engine::Vec3 dir, float magnitude) {
  if (dead) return;
  StopWalk();
  if (isSurfing && surfboardRef) surfboardRef->SetParent(nullptr, true);
  // Subscribers run while `dead` is still false and no coins are paid, so IsDead() tells them
  // false. A handler must not call Die on this enemy, as the guard above would let it through.
  // EnemyMaterialSwapper changes to its death look here.
  onDeath.Raise();
  dead = true;
  if (CurrencyManager::instance) CurrencyManager::instance->OnEnemyDeath(headShotted);
  LogMission(MissionObj::MissionType::KillEnemy);
  HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
  AndroidManager::HapticFeedback();
  if (movement) movement->StopMovement();
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  if (SaveManager::BloodOn() == 1)
    SpawnPooled(*this, "deathFX", deathFX, MarkerPosition(*this, deathFxSpawnPoint));
  if (ragdoll) {
    ragdoll->EnableRagdoll();
    // Pushed only once the ragdoll is on. `dir` is not normalized, so its length scales the push:
    // length 2 with magnitude 10 gives an impulse of 20.
    if (ragdoll->mainRagdollRB) ragdoll->mainRagdollRB->AddForce(dir * magnitude, engine::ForceMode::Impulse);
  }
  if (LevelManager::instance) LevelManager::instance->OnEnemyDeath(&gameObject());
  if (audioSource) {
    // The clip is set even with sound off; the setting only decides whether it plays.
    audioSource->clip = slowMoGrunt;
    if (SaveManager::SoundOn() == 1) audioSource->Play();
  }
}

void EnemyController::Reflect(engine::TypeBuilder<EnemyController>& t) {
  t.Field("ragdoll", &EnemyController::ragdoll)
      .Field("deathFX", &EnemyController::deathFX)
      .Field("deathFxSpawnPoint", &EnemyController::deathFxSpawnPoint)
      .Field("headshotTextPrefab", &EnemyController::headshotTextPrefab)
      .Field("headshotTextSpawnPoint", &EnemyController::headshotTextSpawnPoint)
      .Field("bodyPoint", &EnemyController::bodyPoint)
      .Field("moveOnStart", &EnemyController::moveOnStart)
      .Field("run", &EnemyController::run)
      .Field("canShoot", &EnemyController::canShoot)
      .Field("gun", &EnemyController::gun)
      .Field("bullet", &EnemyController::bullet)
      .Field("shootDelay", &EnemyController::shootDelay)
      .Field("shootSpeed", &EnemyController::shootSpeed)
      .Field("target", &EnemyController::target)
      .Field("shootPoint", &EnemyController::shootPoint)
      .Field("gunAnim", &EnemyController::gunAnim)
      .Field("hasKnife", &EnemyController::hasKnife)
      .Field("knifePoint", &EnemyController::knifePoint)
      .Field("isSurfing", &EnemyController::isSurfing)
      .Field("surfboardRef", &EnemyController::surfboardRef)
      .Field("surfboardParentRef", &EnemyController::surfboardParentRef)
      .Field("isHorde", &EnemyController::isHorde)
      .Field("runOnShoot", &EnemyController::runOnShoot)
      .Field("movementSettings", &EnemyController::movementSettings)
      .Field("audioSource", &EnemyController::audioSource)
      .Field("replayGrunt", &EnemyController::replayGrunt)
      .Field("slowMoGrunt", &EnemyController::slowMoGrunt)
      .State("dead", &EnemyController::dead)
      .State("anim", &EnemyController::anim)
      .State("movement", &EnemyController::movement)
      .Property("movementCo",
                [](const EnemyController& e) {
                  // The handle stays set after a walk ends by itself, so it alone would report a
                  // finished walk as running.
                  return static_cast<bool>(e.movementCo) && e.IsRunning(e.movementCo);
                })
      .State("headShotted", &EnemyController::headShotted)
      .Operation("HeadShot", &EnemyController::HeadShot)
      .Operation("BodyShot", &EnemyController::BodyShot)
      .OperationFn("Die", [](EnemyController& e, const nlohmann::json& arg) { DieFromArgument(e, arg); });
}

}  // namespace Torvex
