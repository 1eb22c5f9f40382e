#pragma once
// What the human bot knows, and when: the targets it saw on screen, recalled after a person's
// reaction time, kept in mind while they are out of sight, and the seeded chance that draws its
// reaction times and finger jitter. Fixed-size storage, so a frame of play allocates nothing.
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/math.h"

namespace Torvex::autopilot {

// A target as the eye takes it in: which one (any value that tells targets apart), where its aim
// point is, and whether it is still standing.
struct SeenTarget {
  std::uintptr_t id = 0;
  engine::Vec3 position;
  bool alive = true;
};

class HumanPerception {
 public:
  static constexpr int kMaxTargets = 16;
  static constexpr int kRemembered = 64;  // frames of sight kept (about a second at 60 frames a second)

  struct Sighting {
    float time = 0;                                 // real seconds
    engine::Vec3 bullet;                            // where the bullet was
    engine::Vec3 heading;                           // which way it flew (unit length)
    std::array<SeenTarget, kMaxTargets> targets{};  // the targets on screen
    int count = 0;
  };

  explicit HumanPerception(std::uint64_t seed);

  // A uniform draw in [low, high), from the bot's own seeded sequence.
  float Uniform(float low, float high);

  // What is on screen at real time `now`; targets beyond kMaxTargets are not taken in.
  void Observe(float now, engine::Vec3 bullet, engine::Vec3 heading, std::span<const SeenTarget> onScreen);
  // The latest sight at least `delay` seconds old (the oldest kept when none is that old); null
  // before the first sight. What it shows is learnt: the targets' places, and which have fallen.
  const Sighting* Recall(float now, float delay);
  // The nearest target to `from` that was standing when last seen, other than the one at `besides`
  // (when given); false when none is known.
  bool NearestStanding(engine::Vec3 from, engine::Vec3& position,
                       const engine::Vec3* besides = nullptr) const;

 private:
  void Learn(const Sighting& sight);

  std::array<Sighting, kRemembered> sights_{};
  int next_ = 0;
  int size_ = 0;
  std::array<SeenTarget, kMaxTargets> known_{};
  int knownCount_ = 0;
  float learntUpTo_ = -1;
  std::uint64_t state_;
};

}  // namespace Torvex::autopilot
