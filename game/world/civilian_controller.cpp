/*
 * Walks a bystander along its route and turns its death into a lost level. Start hands
 * movementSettings to Movement and keeps the running sequence in movementCo, while LateUpdate
 * feeds the walking state to the animator. StopWalk ends the walk both for a death and for onLose.
 * At onPlayBack the ragdoll goes off, the collider comes back on and a twin is added with the
 * surfing references.
 */
#include "game/world/civilian_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/flow/level_manager.h"
#include "game/world/civilian_controller_playback.h"
#include "game/world/die_argument.h"
#include "game/world/enemy_controller.h"
#include "game/world/spawn.h"

namespace Torvex {

void CivilianController::Awake() {
  movement = GetComponent<Movement>();
  anim = GetComponentInChildren<engine::Animator>();
  if (auto* found = GetComponentInChildren<RagdollController>()) ragdoll = found;
}

void CivilianController::Start() {
  // Must come before the walk starts below, which receives these settings: a moveSpeed of 2
  // becomes 8.
  if (isSurfing) movementSettings.moveSpeed = movementSettings.moveSpeed * 4;
  if (ragdoll) {
    ragdoll->DisableRagdoll();
    for (const auto& body : ragdoll->ragdollRbs) {
      if (body) body->SetInterpolate(true);
    }
  }
  if (LevelManager* level = LevelManager::instance.Get()) {
    connections_ += level->onLose.Attach([this] { OnLose(); });
    connections_ += level->onPlayBack.Attach([this] { OnPlayBack(); });
  }
  // If one of these conditions fails, movementCo stays empty, which StopWalk accepts.
  if (movementSettings.pathingMode == MovementSettings::PathingType::sequencePoints && runOnStart &&
      movement) {
    movementCo = StartSequence("MovementSeuquence", movement->MovementSeuquence(movementSettings));
  }
}

void CivilianController::LateUpdate() {
  // A surfer may move along its route too, but gets no walk animation.
  if (isSurfing || !anim) return;
  anim->SetFloat("MoveSpeed", WalkAnimationSpeed(movement && movement->moving(), movementSettings));
}

void CivilianController::StopWalk() {
  if (movementCo) StopSequence(movementCo);
  // Cleared so that a later call, such as onLose after a death, finds no sequence to stop.
  movementCo = {};
  if (movement) movement->StopMovement();
}

void CivilianController::Die(engine::Vec3 dir, float magnitude) {
  LevelManager* level = LevelManager::instance.Get();
  // Tested before anything changes, so a hit after the win leaves the walk and the collider as
  // they were. With no level manager the civilian still dies.
  if (level != nullptr && level->won) return;
  dead = true;
  // The board leaves the surfer's hierarchy before the body falls, so it is not dragged along.
  if (isSurfing && surfboardRef) surfboardRef->SetParent(nullptr, true);
  StopWalk();
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  // A bystander's death always shows, whatever the blood switch says.
  Spawn(*this, "deathFX", deathFX, MarkerPosition(*this, deathFxSpawnPoint));
  if (ragdoll) {
    ragdoll->EnableRagdoll();
    // dir is not normalized here, so its length counts too: (0, 0, 2) with magnitude 5 gives an
    // impulse of 10 along z.
    if (ragdoll->mainRagdollRB) ragdoll->mainRagdollRB->AddForce(dir * magnitude, engine::ForceMode::Impulse);
  }
  if (level != nullptr) level->LoseGame();
}

void CivilianController::OnLose() { StopWalk(); }

void CivilianController::OnPlayBack() {
  if (ragdoll) ragdoll->DisableRagdoll();
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(true);
  auto& twin = gameObject().AddComponent<CivilianControllerPlayback>();
  twin.run = runOnStart;
  twin.isSurfing = isSurfing;
  if (isSurfing) {
    twin.surfboardRef = surfboardRef;
    twin.surfboardParentRef = surfboardParentRef;
    // Comes after both references are copied, because AttachSurfboard works from the twin's own
    // fields.
    twin.AttachSurfboard();
  }
}

void CivilianController::Reflect(engine::TypeBuilder<CivilianController>& t) {
  t.Field("ragdoll", &CivilianController::ragdoll)
      .Field("deathFX", &CivilianController::deathFX)
      .Field("deathFxSpawnPoint", &CivilianController::deathFxSpawnPoint)
      .Field("runOnStart", &CivilianController::runOnStart)
      .Field("isSurfing", &CivilianController::isSurfing)
      .Field("surfboardRef", &CivilianController::surfboardRef)
      .Field("surfboardParentRef", &CivilianController::surfboardParentRef)
      .Field("movementSettings", &CivilianController::movementSettings)
      .State("dead", &CivilianController::dead)
      .State("anim", &CivilianController::anim)
      .State("movement", &CivilianController::movement)
      .Property("movementCo",
                [](const CivilianController& c) {
                  // Only StopWalk clears the handle, so IsRunning is what tells a route that ended
                  // by itself from one still being walked.
                  return static_cast<bool>(c.movementCo) && c.IsRunning(c.movementCo);
                })
      .OperationFn("Die", [](CivilianController& c, const nlohmann::json& arg) { DieFromArgument(c, arg); });
}

}  // namespace Torvex
