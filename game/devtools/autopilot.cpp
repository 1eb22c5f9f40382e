#include "game/devtools/autopilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"
#include "game/shooter/bow_controller.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/player_controller.h"
#include "game/world/barrel_controller.h"
#include "game/world/car_controller.h"
#include "game/world/hinge_joint_switch.h"
#include "game/world/civilian_controller.h"
#include "game/world/destroy_bullet_tag.h"
#include "game/world/enemy_bullet_controller.h"
#include "game/world/enemy_controller.h"

namespace Torvex {
namespace {

// How long the bot waits for a level to appear before it gives up.
constexpr float kLevelWaitSeconds = 20;
// Frames between the level's start and the tap, so its screens are up.
constexpr int kSettleFrames = 3;
// Frames after a tap before the bot fires through the shooter's operation instead.
constexpr int kTapGraceFrames = 30;
// The steepest the bot lets the bullet climb or dive, degrees.
constexpr float kMaxPitch = 50;
// The share of the finger's fastest turn the plan counts on.
constexpr float kTurnShare = 0.7f;
// Room kept between the bullet's collider and a hazard: more to the sides, where the bullet turns,
// than above, so it may skim over low cover.
constexpr float kSideMargin = 0.3f;
// A person, less sure of the finger, keeps wider of walls and bystanders.
constexpr float kHumanSideMargin = 0.6f;
constexpr float kTopMargin = 0.05f;
// A close target the bullet will pass this near counts as hit already (the human's anticipation).
constexpr float kOnCourseMiss = 0.2f;

bool FiresTheShot(const engine::Button& button) {
  const auto fires = [](const engine::UiCall& call) {
    return call.call == "StartGameShootBullet" || call.call == "TapToShoot";
  };
  // The tap-to-shoot control fires on the press, other controls on the click.
  return std::any_of(button.onClick.calls.begin(), button.onClick.calls.end(), fires) ||
         std::any_of(button.onPressed.calls.begin(), button.onPressed.calls.end(), fires);
}

bool BoundsOf(const engine::Collider& collider, autopilot::Box& box) {
  if (!collider.isActiveAndEnabled()) return false;
  return collider.GetBounds(box.min, box.max);
}

autopilot::Box Grown(autopilot::Box box, float side, float top) {
  const engine::Vec3 m{side, top, side};
  return {box.min - m, box.max + m};
}

engine::Vec3 Center(const autopilot::Box& box) { return (box.min + box.max) * 0.5f; }

bool IsObstacle(const engine::GameObject& object) {
  return object.CompareTag("DestroyBullet") || object.GetComponent<DestroyBulletTag>() != nullptr;
}

// Where to aim at an enemy: its head when it has a live head collider, else the middle of its body.
engine::Vec3 AimPointOf(const EnemyController& enemy) {
  autopilot::Box box;
  for (engine::Collider* collider : enemy.gameObject().GetComponentsInChildren<engine::Collider>()) {
    if (collider->gameObject().CompareTag("EnemyHead") && BoundsOf(*collider, box)) return Center(box);
  }
  if (auto* body = enemy.GetComponent<engine::Collider>(); body != nullptr && BoundsOf(*body, box))
    return Center(box);
  return enemy.transform().position() + engine::Vec3{0, 1, 0};
}

float StateOf(const engine::Component& component, std::string_view field, float fallback) {
  try {
    const nlohmann::json value = engine::InspectComponent(component, field);
    return value.is_number() ? value.get<float>() : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

bool FlagOf(const engine::Component& component, std::string_view field) {
  try {
    const nlohmann::json value = engine::InspectComponent(component, field);
    return value.is_boolean() && value.get<bool>();
  } catch (const std::exception&) {
    return false;
  }
}

// Whether the barrel's explosion, once shown, would reach a living enemy.
bool BarrelReachesAnEnemy(engine::World& world, const BarrelController& barrel) {
  const engine::GameObject* blast = barrel.explosionFX.Get();
  const auto* zone = blast != nullptr ? blast->GetComponent<engine::SphereCollider>() : nullptr;
  if (zone == nullptr) return false;
  const engine::Vec3 center =
      barrel.fxPoint ? barrel.fxPoint->transform().position() : barrel.transform().position();
  const float reach = zone->radius() * blast->transform().lossyScale().x;
  for (const EnemyController* enemy : world.FindAll<EnemyController>()) {
    if (enemy->IsDead()) continue;
    if ((enemy->transform().position() - center).Length() < reach) return true;
  }
  return false;
}

// Whether the switch's load hangs over a living enemy (within 1.2 units on the ground plane).
bool LoadFallsOnAnEnemy(engine::World& world, const HingeJointSwitch& button) {
  if (!button.crateRb) return false;
  const engine::Vec3 load = button.crateRb->transform().position();
  for (const EnemyController* enemy : world.FindAll<EnemyController>()) {
    if (enemy->IsDead()) continue;
    const engine::Vec3 d = enemy->transform().position() - load;
    if (d.x * d.x + d.z * d.z < 1.2f * 1.2f) return true;
  }
  return false;
}

bool OnScreen(const engine::Camera* camera, engine::Vec3 point) {
  if (camera == nullptr) return true;
  const engine::Vec3 screen = camera->WorldToScreenPoint(point);
  return screen.z > 0 && screen.x >= 0 && screen.y >= 0 && screen.x <= camera->pixelWidth() &&
         screen.y <= camera->pixelHeight();
}

// Whether any corner or the middle of `box` is on screen.
bool BoxOnScreen(const engine::Camera* camera, const autopilot::Box& box) {
  if (OnScreen(camera, Center(box))) return true;
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vec3 point{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                             corner & 4 ? box.max.z : box.min.z};
    if (OnScreen(camera, point)) return true;
  }
  return false;
}

}  // namespace

BulletAutopilot::BulletAutopilot(const engine::automation::AutopilotOptions& options)
    : human_(options.human), perception_(options.seed) {}

bool BulletAutopilot::Drive(engine::World& world, engine::Input& input, float realDeltaSeconds) {
  LevelManager* level = LevelManager::instance.Get();
  if (level != nullptr && (level->won || level->lost)) {
    if (fingerHeld_) input.FeedPointerUp(finger_);
    fingerHeld_ = false;
    return false;
  }
  ++phaseFrames_;
  if (human_) Look(world);
  if (BowController* bow = world.Find<BowController>();
      bow != nullptr && level != nullptr && level->started()) {
    bow_.Drive(world, input, *bow);
    return true;
  }
  switch (phase_) {
    case Phase::WaitForLevel:
      if (!WaitForLevel(realDeltaSeconds)) return false;
      break;
    case Phase::Tap:
      Tap(world, input);
      break;
    case Phase::ReleaseTap:
      input.FeedPointerUp(finger_);
      phase_ = Phase::WaitForBullet;
      phaseFrames_ = 0;
      break;
    case Phase::WaitForBullet:
      WaitForBullet();
      break;
    case Phase::Steer:
      if (BulletController* bullet = BulletController::instance.Get();
          bullet != nullptr && bullet->gameObject().activeInHierarchy()) {
        Steer(world, input, *bullet);
      } else if (fingerHeld_) {
        // The bullet was stopped; the level is about to end.
        input.FeedPointerUp(finger_);
        fingerHeld_ = false;
      }
      break;
  }
  return true;
}

bool BulletAutopilot::WaitForLevel(float realDeltaSeconds) {
  waitedSeconds_ += realDeltaSeconds;
  const LevelManager* level = LevelManager::instance.Get();
  const PlayerController* player = PlayerController::instance.Get();
  const bool ready = level != nullptr && level->started() && player != nullptr && player->started();
  if (!ready) {
    phaseFrames_ = 0;
    return waitedSeconds_ < kLevelWaitSeconds;
  }
  if (phaseFrames_ >= kSettleFrames) {
    phase_ = Phase::Tap;
    phaseFrames_ = 0;
  }
  return true;
}

void BulletAutopilot::Tap(engine::World& world, engine::Input& input) {
  for (engine::Button* button : world.FindAll<engine::Button>()) {
    if (!FiresTheShot(*button) || !engine::IsShown(button->gameObject()) || !button->IsInteractable())
      continue;
    const engine::Rect rect = engine::ScreenRectOf(button->gameObject());
    // The middle first, then a grid over the control, for a spot nothing else covers.
    for (int i = -1; i < 25; ++i) {
      const engine::Vec2 point =
          i < 0 ? rect.center()
                : engine::Vec2{rect.min.x + rect.size.x * (0.1f + 0.2f * static_cast<float>(i % 5)),
                               rect.min.y + rect.size.y * (0.1f + 0.2f * static_cast<float>(i / 5))};
      if (!InsideScreen(point) || engine::FindControlAt(world, point) != &button->gameObject()) continue;
      finger_ = point;
      input.FeedPointerDown(finger_);
      // A person keeps the finger that fired down and steers with it.
      phase_ = human_ ? Phase::WaitForBullet : Phase::ReleaseTap;
      fingerHeld_ = human_;
      phaseFrames_ = 0;
      return;
    }
  }
  // No tap-to-shoot control on screen: fire the way the control would.
  FireThroughOperation();
  phase_ = Phase::WaitForBullet;
  phaseFrames_ = 0;
}

void BulletAutopilot::FireThroughOperation() {
  firedThroughOperation_ = true;
  if (PlayerController* player = PlayerController::instance.Get()) {
    engine::InvokeOperation(*player, "StartGameShootBullet", nullptr);
  }
}

void BulletAutopilot::WaitForBullet() {
  const BulletController* bullet = BulletController::instance.Get();
  if (bullet != nullptr && bullet->isActiveAndEnabled() && bullet->started()) {
    phase_ = Phase::Steer;
    phaseFrames_ = 0;
    fingerHeld_ = human_ && fingerHeld_;
    return;
  }
  // The golden gun shoots by itself; there is no bullet to wait for.
  const PlayerController* player = PlayerController::instance.Get();
  if (player != nullptr && FlagOf(*player, "golden")) return;
  if (phaseFrames_ > kTapGraceFrames && !firedThroughOperation_) FireThroughOperation();
}

bool BulletAutopilot::InsideScreen(engine::Vec2 p) const {
  return p.x >= kScreenMargin && p.y >= kScreenMargin && p.x <= engine::kReferenceWidth - kScreenMargin &&
         p.y <= engine::kReferenceHeight - kScreenMargin;
}

engine::Vec2 BulletAutopilot::PressPoint(const engine::World& world) const {
  // Start on the side away from the last move, for the longest stroke.
  const float x = lastMove_.x > 0 ? 240.0f : lastMove_.x < 0 ? 840.0f : 540.0f;
  const float y = lastMove_.y > 0 ? 500.0f : lastMove_.y < 0 ? 1420.0f : 960.0f;
  const engine::Vec2 preferred{x, y};
  if (!engine::RaycastUi(world, preferred)) return preferred;
  // Something of the HUD is there: the nearest free spot on a coarse grid.
  engine::Vec2 best = preferred;
  float bestDistance = 1e30f;
  for (float gx = 140; gx <= 940; gx += 100) {
    for (float gy = 240; gy <= 1680; gy += 120) {
      const engine::Vec2 p{gx, gy};
      const float d = (p - preferred).Length();
      if (d < bestDistance && !engine::RaycastUi(world, p)) {
        best = p;
        bestDistance = d;
      }
    }
  }
  return best;
}

void BulletAutopilot::CollectTargets(engine::World& world, bool asSeen) {
  targets_.clear();
  // A person sees what is on screen, fallen targets among them; the perfect bot knows every living one.
  const engine::Camera* camera = asSeen ? engine::Camera::main() : nullptr;
  auto consider = [&](const engine::Component& target, engine::Vec3 point, bool alive) {
    if ((alive || asSeen) && OnScreen(camera, point))
      targets_.push_back({reinterpret_cast<std::uintptr_t>(&target), point, alive});
  };
  // A barrel whose blast would reach a living enemy comes first: one hit, several kills.
  for (const BarrelController* barrel : world.FindAll<BarrelController>()) {
    if (barrel->exploded || !BarrelReachesAnEnemy(world, *barrel)) continue;
    autopilot::Box box;
    const auto* collider = barrel->GetComponent<engine::Collider>();
    consider(*barrel, collider != nullptr && BoundsOf(*collider, box) ? Center(box) : barrel->transform().position(),
             true);
  }
  // So does a switch whose load would drop on a living enemy.
  for (const HingeJointSwitch* button : world.FindAll<HingeJointSwitch>()) {
    if (button->released || !LoadFallsOnAnEnemy(world, *button)) continue;
    consider(*button, button->transform().position(), true);
  }
  if (!targets_.empty()) return;
  for (const EnemyController* enemy : world.FindAll<EnemyController>()) {
    consider(*enemy, AimPointOf(*enemy), !enemy->IsDead() && !enemy->destroyPending());
  }
  // The car marked last wins the level when it blows up.
  for (const CarController* car : world.FindAll<CarController>()) {
    if (!car->isLastCar || FlagOf(*car, "diabled")) continue;
    consider(*car, car->transform().position() + engine::Vec3{0, 0.8f, 0}, true);
  }
  for (const EnemyBulletController* shot : world.FindAll<EnemyBulletController>()) {
    autopilot::Box box;
    const auto* collider = shot->GetComponentInChildren<engine::Collider>();
    const engine::Vec3 point =
        collider != nullptr && BoundsOf(*collider, box) ? Center(box) : shot->transform().position();
    consider(*shot, point, !shot->destroyPending() && !shot->gameObject().destroyPending());
  }
}

bool BulletAutopilot::PickTarget(engine::World& world, engine::Vec3 from, engine::Vec3& target) {
  CollectTargets(world, false);
  float best = 1e30f;
  for (const autopilot::SeenTarget& seen : targets_) {
    const float d = (seen.position - from).SqrLength();
    if (d < best) {
      best = d;
      target = seen.position;
    }
  }
  return best < 1e30f;
}

void BulletAutopilot::Look(engine::World& world) {
  const BulletController* bullet = BulletController::instance.Get();
  if (bullet == nullptr) return;
  CollectTargets(world, true);
  perception_.Observe(world.time().unscaledTime, bullet->transform().position(),
                      bullet->transform().forward(), targets_);
  const engine::Camera* camera = engine::Camera::main();
  ForEachHazard(world, bullet->gameObject(),
                [&](const engine::Collider& collider, const autopilot::Box& box) {
                  if (!Seen(collider) && BoxOnScreen(camera, box)) seenHazards_.push_back(&collider);
                });
}

void BulletAutopilot::CollectHazards(engine::World& world, const engine::GameObject& bullet,
                                     float bulletRadius) {
  const float side = bulletRadius + (human_ ? kHumanSideMargin : kSideMargin),
              top = bulletRadius + kTopMargin;
  hazards_.clear();
  ForEachHazard(world, bullet, [&](const engine::Collider& collider, const autopilot::Box& box) {
    // A person steers around what it has seen on screen, not around what it never saw.
    if (!human_ || Seen(collider)) hazards_.push_back(Grown(box, side, top));
  });
}

template <typename Visit>
void BulletAutopilot::ForEachHazard(engine::World& world, const engine::GameObject& bullet, Visit visit) {
  autopilot::Box box;
  for (const engine::Collider* collider : world.FindAll<engine::Collider>()) {
    const engine::GameObject& object = collider->gameObject();
    if (object.IsDescendantOf(bullet) || &object == &bullet) continue;
    if (IsObstacle(object) && BoundsOf(*collider, box)) visit(*collider, box);
  }
  for (const CivilianController* civilian : world.FindAll<CivilianController>()) {
    if (civilian->IsDead()) continue;
    for (engine::Collider* collider : civilian->gameObject().GetComponentsInChildren<engine::Collider>()) {
      if (BoundsOf(*collider, box)) visit(*collider, box);
    }
  }
}

bool BulletAutopilot::Seen(const engine::Collider& collider) const {
  return std::find(seenHazards_.begin(), seenHazards_.end(), &collider) != seenHazards_.end();
}

void BulletAutopilot::Steer(engine::World& world, engine::Input& input, BulletController& bullet) {
  if (!fingerHeld_) {
    // A new stroke; its first frame has no movement.
    finger_ = PressPoint(world);
    input.FeedPointerDown(finger_);
    fingerHeld_ = true;
    return;
  }

  const engine::Vec3 position = bullet.transform().position();
  engine::Vec3 target;
  if (!human_ && !PickTarget(world, position, target)) {
    // Nothing alive to hit yet (a shot still to come): fly on.
    lastMove_ = {};
    return;
  }

  float bulletRadius = 0.1f;
  autopilot::Box own;
  if (const auto* collider = bullet.GetComponent<engine::Collider>();
      collider != nullptr && BoundsOf(*collider, own)) {
    bulletRadius = std::max({own.max.x - own.min.x, own.max.y - own.min.y, own.max.z - own.min.z}) * 0.5f;
  }
  CollectHazards(world, bullet.gameObject(), bulletRadius);

  const float look = StateOf(bullet, "lookAngle", 0);
  const float tilt = StateOf(bullet, "tiltAngle", 0);
  const autopilot::SteeringGain gain = autopilot::GainOf(
      world.time().fixedDeltaTime, world.timeScale(), StateOf(bullet, "androidSpeedMult", 0),
      SaveManager::DebugSensitivity(), bullet.xRotateSpeed, bullet.yRotateSpeed);

  autopilot::Flight flight;
  flight.position = position;
  flight.yaw = look;
  flight.speed = bullet.speed;
  flight.frameSeconds = std::max(world.time().unscaledDeltaTime, 1e-3f);
  // Somewhat below the finger's fastest, for the frames lost when it lifts and presses again.
  const float maxPixels = kMaxFingerPixelsPerSecond * flight.frameSeconds;
  flight.turnRate = kTurnShare * maxPixels * std::abs(gain.yawPerPixel) / flight.frameSeconds;
  engine::Vec2 move;
  if (human_) {
    const float humanPixels = kHumanFingerPixelsPerSecond * flight.frameSeconds;
    flight.turnRate = kTurnShare * humanPixels * std::abs(gain.yawPerPixel) / flight.frameSeconds;
    if (!HumanDecides(flight, world.time().unscaledTime)) {
      lastMove_ = {};
      return;
    }
    move = Jittered(autopilot::FingerMoveFor(look, tilt, wantedLook_, wantedTilt_, gain, humanPixels),
                    humanPixels);
  } else {
    const float wantedLook = autopilot::PlanYaw(flight, target, hazards_);
    const float wantedTilt = std::clamp(autopilot::PitchOf(target - position), -kMaxPitch, kMaxPitch);
    move = autopilot::FingerMoveFor(look, tilt, wantedLook, wantedTilt, gain, maxPixels);
  }
  if (std::abs(move.x) < 0.25f && std::abs(move.y) < 0.25f) {
    lastMove_ = {};
    return;
  }
  const engine::Vec2 next = finger_ + move;
  if (!InsideScreen(next)) {
    // Out of room: lift, and press again on the far side next frame.
    input.FeedPointerUp(finger_);
    fingerHeld_ = false;
    lastMove_ = move;
    return;
  }
  finger_ = next;
  lastMove_ = move;
  input.FeedPointerMove(finger_);
}

bool BulletAutopilot::HumanDecides(const autopilot::Flight& flight, float now) {
  if (decided_ && now < nextDecisionAt_) return true;
  const float reaction = perception_.Uniform(kHumanReactionMinSeconds, kHumanReactionMaxSeconds);
  const autopilot::HumanPerception::Sighting* seen = perception_.Recall(now, reaction);
  if (seen == nullptr) return decided_;
  nextDecisionAt_ = now + kHumanReplanSeconds;
  // The world it knows is a reaction time old; it judges where the bullet has flown since, and the
  // finger knows the heading it has set.
  const engine::Vec3 bullet = seen->bullet + seen->heading * (flight.speed * (now - seen->time));
  engine::Vec3 target;
  if (perception_.NearestStanding(bullet, target)) {
    lastAim_ = target;
  } else if (decided_) {
    // Nothing known to stand (a shot still to come): circle back over the last target's place, so the
    // view sweeps the level instead of leaving it.
    target = lastAim_;
  } else {
    return false;
  }
  // A target the bullet is about to pass through is as good as hit: a player already looks to the next.
  const engine::Vec3 toTarget = target - bullet;
  const float soon = flight.speed * (kHumanReactionMaxSeconds + kHumanReplanSeconds);
  engine::Vec3 next;
  const float along = engine::Dot(toTarget, seen->heading);
  const float aside = (toTarget - seen->heading * along).Length();
  if (along > 0 && along < soon && aside < kOnCourseMiss &&
      perception_.NearestStanding(target, next, &target)) {
    target = next;
  }
  autopilot::Flight recalled = flight;
  recalled.position = bullet;
  wantedLook_ = autopilot::PlanYaw(recalled, target, hazards_);
  wantedTilt_ = std::clamp(autopilot::PitchOf(target - bullet), -kMaxPitch, kMaxPitch);
  decided_ = true;
  return true;
}

engine::Vec2 BulletAutopilot::Jittered(engine::Vec2 move, float maxPixels) {
  auto wobble = [&](float pixels) {
    const float off =
        perception_.Uniform(-1, 1) * (kHumanJitterShare * std::abs(pixels) + kHumanJitterPixels);
    return std::clamp(pixels + off, -maxPixels, maxPixels);
  };
  return {wobble(move.x), wobble(move.y)};
}

void InstallAutopilot() {
  engine::automation::SetAutopilotFactory([](const engine::automation::AutopilotOptions& options) {
    return std::make_unique<BulletAutopilot>(options);
  });
}

}  // namespace Torvex
