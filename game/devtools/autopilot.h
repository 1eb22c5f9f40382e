#pragma once
// The bot that plays a level for the headless runner (`{"autopilot": true}`) and `torvex autoplay`.
//
// It plays as a finger would, through the real input path: it taps the tap-to-shoot control (or,
// when the level shows none, calls the shooter's bindable StartGameShootBullet), then presses and
// drags the pointer so the bullet's own steering turns it; it never moves the bullet itself. Each
// frame it picks the nearest living target (an enemy — its head when it has one — or an enemy shot),
// plans a heading around the obstacles that stop the bullet and the civilians that must not die, and
// moves the finger by what the bullet's steering rule needs to turn toward that heading. When the
// finger would leave the screen it lifts and presses again on the other side.
//
// The human mode plays within a person's limits: it knows only the targets it has seen on screen,
// and sees them 180–250 ms late (a reaction time drawn afresh at each decision); it decides anew every
// 100 ms, its finger moves at most 2500 pixels a second and jitters, and it keeps the finger that
// fired down to steer. Its chances come from the seed, so the same seed plays the same game.
//
//   waiting for the level → tap → release (the human keeps holding) → waiting for the bullet
//     → steering → (level ended)
#include <memory>
#include <vector>

#include "engine/core/automation.h"
#include "engine/core/math.h"
#include "game/devtools/autopilot_steering.h"
#include "game/devtools/human_perception.h"
#include "game/devtools/bow_autopilot.h"

namespace engine {
class World;
class Input;
class GameObject;
class Collider;
}  // namespace engine

namespace Torvex {

class BulletController;

class BulletAutopilot final : public engine::automation::Autopilot {
 public:
  // The fastest the bot's finger moves on either axis, pixels per second (a quick swipe).
  static constexpr float kMaxFingerPixelsPerSecond = 3600;
  // The human's limits.
  static constexpr float kHumanFingerPixelsPerSecond = 2500;
  static constexpr float kHumanReactionMinSeconds = 0.18f;
  static constexpr float kHumanReactionMaxSeconds = 0.25f;
  static constexpr float kHumanReplanSeconds = 0.1f;
  // The finger's wobble: each frame's move is off by up to this share of itself plus a pixel or two.
  static constexpr float kHumanJitterShare = 0.15f;
  static constexpr float kHumanJitterPixels = 1.5f;
  // The margin kept from the screen's edges (1080×1920 reference pixels).
  static constexpr float kScreenMargin = 40;

  explicit BulletAutopilot(const engine::automation::AutopilotOptions& options = {});

  bool Drive(engine::World& world, engine::Input& input, float realDeltaSeconds) override;

 private:
  enum class Phase { WaitForLevel, Tap, ReleaseTap, WaitForBullet, Steer };

  // False once it has waited too long for a level to play.
  bool WaitForLevel(float realDeltaSeconds);
  void Tap(engine::World& world, engine::Input& input);
  void WaitForBullet();
  void Steer(engine::World& world, engine::Input& input, BulletController& bullet);
  void FireThroughOperation();
  // Where the finger presses to steer: away from the side it is about to move to, off every control.
  engine::Vec2 PressPoint(const engine::World& world) const;
  bool InsideScreen(engine::Vec2 point) const;

  // The nearest living target's aim point; false when there is nothing alive to hit.
  bool PickTarget(engine::World& world, engine::Vec3 from, engine::Vec3& target);
  // The targets (enemies, enemy shots) into targets_: every living one, or as a person sees them
  // (those on screen, fallen ones too).
  void CollectTargets(engine::World& world, bool asSeen);
  // The human takes in what is on screen this frame.
  void Look(engine::World& world);
  // The human's decision, every kHumanReplanSeconds, from what it saw a reaction time ago: sets
  // wantedLook_ and wantedTilt_; false when it has never seen a target.
  bool HumanDecides(const autopilot::Flight& flight, float now);
  engine::Vec2 Jittered(engine::Vec2 move, float maxPixels);
  // The obstacles and living civilians, grown by the bullet's radius and a safety margin.
  void CollectHazards(engine::World& world, const engine::GameObject& bullet, float bulletRadius);
  // Calls visit(collider, box) for every obstacle and living civilian's collider.
  template <typename Visit>
  static void ForEachHazard(engine::World& world, const engine::GameObject& bullet, Visit visit);
  // Whether the human has had that hazard on screen.
  bool Seen(const engine::Collider& collider) const;

  Phase phase_ = Phase::WaitForLevel;
  float waitedSeconds_ = 0;
  int phaseFrames_ = 0;
  bool firedThroughOperation_ = false;
  bool fingerHeld_ = false;
  engine::Vec2 finger_{540, 960};
  engine::Vec2 lastMove_{};
  std::vector<autopilot::Box> hazards_;
  std::vector<autopilot::SeenTarget> targets_;
  // The obstacles and bystanders the human has had on screen; compared by address only.
  std::vector<const engine::Collider*> seenHazards_;

  bool human_ = false;
  autopilot::HumanPerception perception_;
  float nextDecisionAt_ = 0;
  bool decided_ = false;
  float wantedLook_ = 0;
  float wantedTilt_ = 0;
  engine::Vec3 lastAim_{};
  BowAutopilot bow_;  // bow levels: the bow instead of the bullet
};

// Makes the runner's autopilot step and `torvex autoplay` play with BulletAutopilot.
void InstallAutopilot();

}  // namespace Torvex
