/*
 * Films the replay of the kills. While the recorder records, LateUpdate notes when the enemy count
 * drops; while it replays, the same method slows playback around those moments and, once the
 * camera has reached its start viewpoint, places it beside the bullet or at the next victim.
 * Whenever there is no replay to film, or the end animation has begun, Release drops the shot and
 * undoes any slowdown. The kill moments outlive that and are cleared only when a new recording
 * starts.
 */
#include "game/shooter/kill_cam_director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/replay/replay_recorder.h"
#include "game/flow/level_manager.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/camera_controller.h"
#include "game/shops/golden_gun_canvas.h"
#include "game/world/enemy_controller_playback.h"
#include "game/world/enemy_twins.h"

namespace Torvex {
namespace {

constexpr float kArrival = 0.3f;  // metres from the start viewpoint that count as there

engine::Vec3 Flat(engine::Vec3 v) {
  // Heading without height, at length 1. A vector pointing straight up or down has no heading, so
  // it gives Forward instead of a division by almost zero.
  v.y = 0;
  const float length = v.Length();
  return length > 1e-4f ? v / length : engine::Vec3::Forward();
}

// `offset` (right, up, forward) turned into the world along a flat heading.
engine::Vec3 Along(engine::Vec3 heading, engine::Vec3 offset) {
  // The heading has to be flat and of length 1, or the offset would be stretched. Facing (0, 0,
  // 1), right is (1, 0, 0).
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
  // Set by CameraController::PlayEndAnim, whose own sequence moves the camera from then on.
  const bool ending = anim != nullptr && anim->GetBool("BlowGun");
  // Has to come before the early return below, which is taken on every frame without a replay.
  if (recorder != nullptr && recorder->isRecording()) NoteKills(*recorder);
  if (recorder == nullptr || !recorder->isReplaying() || camera == nullptr || controller == nullptr ||
      ending) {
    Release();
    arrived = false;
    return;
  }
  if (!twinsGathered_) GatherTwins();
  if (SlowsDown()) {
    const float rate = PlaybackRateAt(recorder->playbackTime(), killMoments_);
    recorder->SetPlaybackRate(rate);
    // The world takes the same rate as the recorder, so effects that run on scaled time slow along
    // with the replay.
    world.SetTimeScale(rate);
    slowing_ = true;
  }
  if (!arrived) {
    const engine::GameObject* start = controller->playbackPoint.Get();
    // A missing viewpoint counts as reached. Until arrival the camera is left to
    // CameraController's flight, though the slowdown above already applies.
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
    // NextVictim skips dead twins, so it cannot return the current one. Clearing the victim here
    // lets the block below pick the next in the same frame.
    if (holdLeft <= 0 || NextVictim(at, heading) != nullptr) victim = {};
  }
  if (victim.Get() == nullptr) {
    if (EnemyControllerPlayBack* next = NextVictim(at, heading)) {
      victim = next;
      // This runs down only after the victim has died, so killHold is how long the shot lingers
      // after the kill, not its whole length.
      holdLeft = killHold;
      ++killShots;
    }
  }

  if (const EnemyControllerPlayBack* target = victim.Get()) {
    const engine::GameObject* body = target->bodyPoint.Get();
    const engine::Vec3 focus = body ? body->transform().position() : target->transform().position();
    // The camera cuts only when the kind of shot changes. Going straight from one victim to the
    // next stays a kill shot and glides across.
    Place(focus + Along(heading, killShotOffset), focus, shot != Shot::Kill);
    shot = Shot::Kill;
  } else {
    Place(at + Along(heading, sideOffset), at + heading * lookAhead, shot != Shot::Follow);
    shot = Shot::Follow;
  }
}

void KillCamDirector::NoteKills(const engine::ReplayRecorder& recorder) {
  const LevelManager* level = LevelManager::instance.Get();
  // This frame's sample, taken after every LateUpdate, is one frame after the last one.
  const float recorded = recorder.duration();
  const float now = recorded > 0 ? recorded + static_cast<float>(world().time().unscaledDeltaTime) : 0.0f;
  // A recording only grows, so a shorter duration than last time means that a new one has begun.
  if (recorded < lastRecorded_) {
    killMoments_.clear();  // a new shot's recording
    enemiesLeft_ = -1;
  }
  lastRecorded_ = recorded;
  if (level == nullptr) return;
  if (enemiesLeft_ >= 0) {
    // One entry per enemy lost: a drop from 5 to 3 notes this moment twice. A rising count notes
    // nothing, and the first count after a reset only sets the baseline.
    for (int drop = enemiesLeft_ - level->currentEnemies; drop > 0; --drop) killMoments_.push_back(now);
  } else if (level->currentEnemies > 0) {
    // Room for every kill to come, so a kill frame does not grow the list.
    killMoments_.reserve(static_cast<std::size_t>(level->currentEnemies));
  }
  enemiesLeft_ = level->currentEnemies;
}

bool KillCamDirector::SlowsDown() const {
  const GoldenGunCanvas* golden = GoldenGunCanvas::instance.Get();
  // Replays of the golden gun run at full speed, as do those with no noted kills or a rate of 1 or
  // more.
  return killPlaybackRate < 1 && !killMoments_.empty() && !(golden != nullptr && golden->ggPressed);
}

// Only the nearest kill matters. With slow at 0.25, a window of 0.5, an ease of 0.2 and a kill at
// 2.0 s, the rate is 0.25 up to 0.3 s away, 0.625 at 2.4 s (s = 0.5) and 1 from 2.5 s on. Entries
// noted twice make no difference.
float KillCamDirector::PlaybackRateAt(float t, const std::vector<float>& kills) const {
  const float slow = std::clamp(killPlaybackRate, kSlowestPlaybackRate, 1.0f);
  const float window = std::max(killSlowWindow, 0.0f);
  const float ease = std::clamp(killSlowEase, 0.0f, window);
  float nearest = window;
  for (const float kill : kills) nearest = std::min(nearest, std::abs(t - kill));
  // Also covers an empty list and a zero window, since nearest then still equals the window.
  if (nearest >= window) return 1;
  const float inner = window - ease;
  if (nearest <= inner) return slow;
  // With an ease of zero, inner equals the window and one of the returns above has been taken, so
  // this does not divide by zero.
  const float s = (nearest - inner) / ease;
  return engine::Lerp(slow, 1.0f, s * s * (3 - 2 * s));
}

EnemyControllerPlayBack* KillCamDirector::NextVictim(engine::Vec3 bullet, engine::Vec3 heading) const {
  EnemyControllerPlayBack* best = nullptr;
  float bestDistance = killRadius;
  for (const engine::Ref<EnemyControllerPlayBack>& ref : twins_) {
    EnemyControllerPlayBack* twin = ref.Get();
    if (twin == nullptr || !twin->gameObject().activeInHierarchy()) continue;
    if (twin->dead || !twin->enabled()) continue;  // dead, or prepared for a kill-cam not yet begun
    const engine::GameObject* body = twin->bodyPoint.Get();
    const engine::Vec3 to = (body ? body->transform().position() : twin->transform().position()) - bullet;
    const float distance = to.Length();
    // Distance includes height but the angle does not. A dot product above 0.3 accepts twins
    // within about 72 degrees either side of the heading, and shrinking bestDistance leaves the
    // closest one.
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
  // Measured from where the camera has just been moved to, not from the wanted position, so the
  // view aims at the focus while still gliding. With no distance left, the rotation stays.
  const engine::Vec3 look = lookAt - t.position();
  if (look.SqrLength() > 1e-6f)
    t.SetRotation(engine::Slerp(t.rotation(), engine::Quat::LookRotation(look, engine::Vec3::Up()), f));
}

void KillCamDirector::GatherTwins() {
  // Inactive ones too: a twin switched on later in the replay is still a victim then.
  const auto& all = EnemyTwins::Of(world()).All();
  // Gathered once per replay. NextVictim checks each reference again, because a twin may go away
  // or be inactive.
  twins_.assign(all.begin(), all.end());
  twinsGathered_ = true;
}

void KillCamDirector::Release() {
  shot = Shot::None;
  victim = {};
  twinsGathered_ = false;
  twins_.clear();
  // Release runs on every frame without a replay, so without this check it would reset the time
  // scale to 1 during the live slow motion as well.
  if (!slowing_) return;
  slowing_ = false;
  if (engine::ReplayRecorder* recorder = world().GetModule<engine::ReplayRecorder>())
    recorder->SetPlaybackRate(1);
  world().SetTimeScale(1);
}

// Switched off in the middle of a slowed replay, the director would otherwise leave the recorder
// and the world slow.
void KillCamDirector::OnDisable() { Release(); }

void KillCamDirector::Reflect(engine::TypeBuilder<KillCamDirector>& t) {
  t.Field("cameraObject", &KillCamDirector::cameraObject)
      .Field("sideOffset", &KillCamDirector::sideOffset)
      .Field("lookAhead", &KillCamDirector::lookAhead)
      .Field("followRate", &KillCamDirector::followRate)
      .Field("killRadius", &KillCamDirector::killRadius)
      .Field("killShotOffset", &KillCamDirector::killShotOffset)
      .Field("killHold", &KillCamDirector::killHold)
      .Field("startDelay", &KillCamDirector::startDelay)
      .Field("killPlaybackRate", &KillCamDirector::killPlaybackRate)
      .Field("killSlowWindow", &KillCamDirector::killSlowWindow)
      .Field("killSlowEase", &KillCamDirector::killSlowEase)
      .State("arrived", &KillCamDirector::arrived)
      .State("holdLeft", &KillCamDirector::holdLeft)
      .State("killShots", &KillCamDirector::killShots)
      .State("killMoments", &KillCamDirector::killMoments_);
}

}  // namespace Torvex
