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
//   waiting for the level → tap → release → waiting for the bullet → steering → (level ended)
#include <memory>
#include <vector>

#include "engine/core/automation.h"
#include "engine/core/math.h"
#include "game/devtools/autopilot_steering.h"
#include "game/devtools/bow_autopilot.h"

namespace engine {
class World;
class Input;
class GameObject;
}  // namespace engine

namespace Torvex {

class BulletController;

class BulletAutopilot final : public engine::automation::Autopilot {
 public:
  // The fastest the bot's finger moves on either axis, pixels per second (a quick swipe).
  static constexpr float kMaxFingerPixelsPerSecond = 3600;
  // The margin kept from the screen's edges (1080×1920 reference pixels).
  static constexpr float kScreenMargin = 40;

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
  bool PickTarget(engine::World& world, engine::Vec3 from, engine::Vec3& target) const;
  // The obstacles and living civilians, grown by the bullet's radius and a safety margin.
  void CollectHazards(engine::World& world, const engine::GameObject& bullet, float bulletRadius);

  Phase phase_ = Phase::WaitForLevel;
  float waitedSeconds_ = 0;
  int phaseFrames_ = 0;
  bool firedThroughOperation_ = false;
  bool fingerHeld_ = false;
  engine::Vec2 finger_{540, 960};
  engine::Vec2 lastMove_{};
  std::vector<autopilot::Box> hazards_;
  BowAutopilot bow_;  // bow levels: the bow instead of the bullet
};

// Makes the runner's autopilot step and `torvex autoplay` play with BulletAutopilot.
void InstallAutopilot();

}  // namespace Torvex
