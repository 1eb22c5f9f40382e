#include "game/world/enemy_controller_playback.h"

#include "game/shooter/camera_shake.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/haptic_feedback.h"
#include "game/world/die_argument.h"
#include "game/world/enemy_controller.h"
#include "game/world/enemy_twins.h"
#include "game/world/spawn.h"
#include "game/world/world_playback.h"

namespace Torvex {
namespace {

void SetLine(engine::GameObject& popup, std::size_t child, const std::string& text) {
  engine::GameObject* line = popup.Child(child);
  if (line == nullptr) return;
  if (auto* label = line->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

// The twin is no ICanDie (the live killers must keep finding the live enemy), so the scenario
// operation "Die" reaches it through this stand-in.
struct TwinDeath final : ICanDie {
  explicit TwinDeath(EnemyControllerPlayBack& twin) : twin(twin) {}
  void Die(engine::Vec3 dir, float magnitude) override { twin.Die(dir, magnitude); }
  bool IsDead() const override { return twin.dead; }
  EnemyControllerPlayBack& twin;
};

}  // namespace

// When the twin is created, at onPlayBack: the character's own parts, as the live enemy takes them.
void EnemyControllerPlayBack::Awake() {
  EnemyTwins::Of(world()).Note(*this);
  anim = GetComponent<engine::Animator>();
  if (!anim) anim = GetComponentInChildren<engine::Animator>(true);
  ragdoll = GetComponent<RagdollController>();
  allCols.clear();
  thread_local std::vector<engine::Collider*> found;  // its room kept: every enemy of a level wakes one
  found.clear();
  gameObject().GetComponentsInChildren(found, /*includeInactive=*/true);
  allCols.reserve(found.size());
  for (engine::Collider* collider : found) allCols.emplace_back(collider);
}

// The frame after onPlayBack: alive and standing, as before the shot.
void EnemyControllerPlayBack::Start() {
  if (ragdoll) ragdoll->DisableRagdoll();
  lastPos = transform().position();
  // Switching the ragdoll off disabled the head colliders with the other limbs; the replayed bullet
  // must find the heads again.
  for (const auto& collider : allCols) {
    if (collider && collider->gameObject().CompareTag("EnemyHead")) collider->SetEnabled(true);
  }
  if (audioSource) audioSource->SetEnabled(true);
}

// After the live enemy's own animation update, so the replayed walk wins.
void EnemyControllerPlayBack::LateUpdate() {
  if (isSurfing || dead) return;
  const float speed =
      ReplayWalkAnimationSpeed(transform().position(), lastPos, stillSeconds, time().unscaledDeltaTime, run);
  if (anim) anim->SetFloat("MoveSpeed", speed);
}

void EnemyControllerPlayBack::Die(engine::Vec3 dir, float magnitude) {
  if (dead) return;
  dead = true;
  if (anim) anim->StopPlayback();
  HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
  AndroidManager::HapticFeedback();
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  if (isSurfing && surfboardRef) surfboardRef->SetParent(nullptr, true);
  if (ragdoll) {
    ragdoll->EnableRagdoll();
    if (ragdoll->mainRagdollRB) ragdoll->mainRagdollRB->AddForce(dir * magnitude, engine::ForceMode::Impulse);
  }
  // No coins, no mission, no blood, no report to the level flow: the kill-cam only shows the death.
  if (audioSource) {
    audioSource->clip = replayGrunt;
    if (SaveManager::SoundOn() == 1) audioSource->Play();
  }
}

void EnemyControllerPlayBack::ShowPopup(const char* label, bool headshot) {
  engine::GameObject* popup = SpawnPooled(*this, "headshotTextPrefab", headshotTextPrefab,
                                          MarkerPosition(*this, headshotTextSpawnPoint));
  if (popup == nullptr) return;
  const float coins = CurrencyManager::instance ? CurrencyManager::instance->GetRecentAmount(headshot) : 0.0f;
  SetLine(*popup, 0, label);
  SetLine(*popup, 1, KillPopupAmount(coins));
}

void EnemyControllerPlayBack::HeadShot() {
  if (dead) return;
  ShowPopup("HEADSHOT!", true);
  CameraShake::Kick();
}

void EnemyControllerPlayBack::BodyShot() {
  if (dead) return;
  ShowPopup("BODYSHOT!", false);
}

void EnemyControllerPlayBack::AttachSurfboard() { AttachBoard(surfboardRef, surfboardParentRef); }

void EnemyControllerPlayBack::Reflect(engine::TypeBuilder<EnemyControllerPlayBack>& t) {
  t.State("run", &EnemyControllerPlayBack::run)
      .State("ragdoll", &EnemyControllerPlayBack::ragdoll)
      .State("anim", &EnemyControllerPlayBack::anim)
      .State("allCols", &EnemyControllerPlayBack::allCols)
      .State("headshotTextPrefab", &EnemyControllerPlayBack::headshotTextPrefab)
      .State("headshotTextSpawnPoint", &EnemyControllerPlayBack::headshotTextSpawnPoint)
      .State("surfboardRef", &EnemyControllerPlayBack::surfboardRef)
      .State("surfboardParentRef", &EnemyControllerPlayBack::surfboardParentRef)
      .State("bodyPoint", &EnemyControllerPlayBack::bodyPoint)
      .State("audioSource", &EnemyControllerPlayBack::audioSource)
      .State("replayGrunt", &EnemyControllerPlayBack::replayGrunt)
      .State("lastPos", &EnemyControllerPlayBack::lastPos)
      .State("stillSeconds", &EnemyControllerPlayBack::stillSeconds)
      .State("dead", &EnemyControllerPlayBack::dead)
      .State("isSurfing", &EnemyControllerPlayBack::isSurfing)
      .Operation("HeadShot", &EnemyControllerPlayBack::HeadShot)
      .Operation("BodyShot", &EnemyControllerPlayBack::BodyShot)
      .Operation("AttachSurfboard", &EnemyControllerPlayBack::AttachSurfboard)
      .OperationFn("Die", [](EnemyControllerPlayBack& twin, const nlohmann::json& arg) {
        TwinDeath death(twin);
        DieFromArgument(death, arg);
      });
}

}  // namespace Torvex
