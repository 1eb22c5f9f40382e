#include "game/shooter/kill_cam_director.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/replay/replay_recorder.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/camera_controller.h"
#include "game/world/enemy_controller_playback.h"

namespace Torvex {
namespace {

constexpr float kArrival = 0.3f;  // metres from the start viewpoint that count as there

engine::Vec3 Flat(engine::Vec3 v) {
  v.y = 0;
  const float length = v.Length();
  return length > 1e-4f ? v / length : engine::Vec3::Forward();
}

// `offset` (right, up, forward) turned into the world along a flat heading.
engine::Vec3 Along(engine::Vec3 heading, engine::Vec3 offset) {
  const engine::Vec3 right{heading.z, 0, -heading.x};
  return right * offset.x + engine::Vec3::Up() * offset.y + heading * offset.z;
}

}  // namespace

void KillCamDirector::LateUpdate() {
  engine::World& world = this->world();
  engine::ReplayRecorder* recorder = world.GetModule<engine::ReplayRecorder>();
  engine::GameObject* camera = cameraObject.Get();
  const CameraController* controller = CameraController::instance.Get();
  const engine::Animator* anim = camera ? camera->GetComponentInChildren<engine::Animator>(true) : nullptr;
  const bool ending = anim != nullptr && anim->GetBool("BlowGun");
  if (recorder == nullptr || !recorder->isReplaying() || camera == nullptr || controller == nullptr ||
      ending) {
    Release();
    arrived = false;
    return;
  }
  if (!arrived) {
    const engine::GameObject* start = controller->playbackPoint.Get();
    arrived = start == nullptr ||
              engine::Distance(camera->transform().position(), start->transform().position()) <= kArrival;
    if (!arrived) return;
    killShots = 0;
  }
  const BulletController* bullet = BulletController::instance.Get();
  if (recorder->playbackTime() < startDelay || bullet == nullptr || !bullet->gameObject().activeInHierarchy())
    return;

  const engine::Vec3 at = bullet->transform().position();
  const engine::Vec3 heading = Flat(bullet->transform().forward());
  const float realStep = static_cast<float>(world.time().unscaledDeltaTime);

  if (EnemyControllerPlayBack* current = victim.Get(); current != nullptr && current->dead) {
    // The next enemy close ahead gets its own shot at once; otherwise the shot stays a moment.
    holdLeft -= realStep;
    if (holdLeft <= 0 || NextVictim(at, heading) != nullptr) victim = {};
  }
  if (victim.Get() == nullptr) {
    if (EnemyControllerPlayBack* next = NextVictim(at, heading)) {
      victim = next;
      holdLeft = killHold;
      ++killShots;
    }
  }

  if (const EnemyControllerPlayBack* target = victim.Get()) {
    const engine::GameObject* body = target->bodyPoint.Get();
    const engine::Vec3 focus = body ? body->transform().position() : target->transform().position();
    Place(focus + Along(heading, killShotOffset), focus, shot != Shot::Kill);
    shot = Shot::Kill;
    recorder->SetPlaybackRate(killPlaybackRate);
  } else {
    Place(at + Along(heading, sideOffset), at + heading * lookAhead, shot != Shot::Follow);
    shot = Shot::Follow;
    recorder->SetPlaybackRate(1);
  }
}

EnemyControllerPlayBack* KillCamDirector::NextVictim(engine::Vec3 bullet, engine::Vec3 heading) const {
  EnemyControllerPlayBack* best = nullptr;
  float bestDistance = killRadius;
  for (EnemyControllerPlayBack* twin : world().FindAll<EnemyControllerPlayBack>()) {
    if (twin->dead || !twin->enabled()) continue;  // dead, or prepared for a kill-cam not yet begun
    const engine::GameObject* body = twin->bodyPoint.Get();
    const engine::Vec3 to = (body ? body->transform().position() : twin->transform().position()) - bullet;
    const float distance = to.Length();
    if (distance < bestDistance && engine::Dot(Flat(to), heading) > 0.3f) {
      best = twin;
      bestDistance = distance;
    }
  }
  return best;
}

void KillCamDirector::Place(engine::Vec3 position, engine::Vec3 lookAt, bool cut) {
  engine::Transform& t = cameraObject->transform();
  const float f =
      cut ? 1.0f : engine::Clamp01(static_cast<float>(world().time().unscaledDeltaTime) * followRate);
  t.SetPosition(engine::Lerp(t.position(), position, f));
  const engine::Vec3 look = lookAt - t.position();
  if (look.SqrLength() > 1e-6f)
    t.SetRotation(engine::Slerp(t.rotation(), engine::Quat::LookRotation(look, engine::Vec3::Up()), f));
}

void KillCamDirector::Release() {
  if (shot == Shot::None) return;
  shot = Shot::None;
  victim = {};
  if (engine::ReplayRecorder* recorder = world().GetModule<engine::ReplayRecorder>())
    recorder->SetPlaybackRate(1);
}

void KillCamDirector::OnDisable() { Release(); }

void KillCamDirector::Reflect(engine::TypeBuilder<KillCamDirector>& t) {
  t.Field("cameraObject", &KillCamDirector::cameraObject)
      .Field("sideOffset", &KillCamDirector::sideOffset)
      .Field("lookAhead", &KillCamDirector::lookAhead)
      .Field("followRate", &KillCamDirector::followRate)
      .Field("killRadius", &KillCamDirector::killRadius)
      .Field("killShotOffset", &KillCamDirector::killShotOffset)
      .Field("killPlaybackRate", &KillCamDirector::killPlaybackRate)
      .Field("killHold", &KillCamDirector::killHold)
      .Field("startDelay", &KillCamDirector::startDelay)
      .State("arrived", &KillCamDirector::arrived)
      .State("holdLeft", &KillCamDirector::holdLeft)
      .State("killShots", &KillCamDirector::killShots);
}

}  // namespace Torvex
