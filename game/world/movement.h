#pragma once
// Runs the walks of a character: the route walk along waypoint markers (resting and looping as its
// MovementSettings say) and the wandering walk between random points of a rectangle that ends
// through an exit point. The character's controller owns the settings, runs the walk as one of its
// own timed sequences and keeps its handle, so it can stop it; StopMovement stops every step of
// this character's walking at once.
//
// Each point-to-point move of a walk runs inside the walk, so when one move ends the next begins in
// the same frame. A walk whose moves were stopped by StopMovement ends at its next step.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "game/world/movement_settings.h"
#include "game/world/pathing.h"

namespace Torvex {

class Movement final : public engine::Component {
 public:
  // Reads and writes Pathing::moving (false without a Pathing).
  bool moving() const;
  void SetMoving(bool value);

  // The route walk. `settings` is read as the walk goes (the list's current length counts, and a
  // loop ends once loopSequence turns false), so it must outlive the walk: controllers pass their
  // own record and run the walk on themselves.
  engine::Sequence MovementSeuquence(const MovementSettings& settings);
  // The wandering walk (see MovementSettings); enemies and civilians never start it.
  engine::Sequence MovementRandom(const MovementSettings& settings);
  // Stops every walk step of this character at once and clears `moving`.
  void StopMovement();

  float timeElasped() const { return timeElasped_; }

  static void Reflect(engine::TypeBuilder<Movement>& t);

 protected:
  void Awake() override;

 private:
  engine::Sequence LeaveTimer();
  bool Stopped(std::uint64_t walkGeneration) const { return walkGeneration != stopGeneration_; }

  engine::Ref<Pathing> pathing;
  float timeElasped_ = 0;       // scaled seconds counted by the wandering timer; never reset
  std::uint64_t pathingCo = 0;  // number of the point-to-point move now running; 0 when none
  std::uint64_t movesStarted_ = 0;
  std::uint64_t stopGeneration_ = 0;  // raised by StopMovement: walks begun before it end
  engine::SequenceHandle timer_;
};

}  // namespace Torvex
