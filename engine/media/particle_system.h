#pragma once
// A particle effect (content: {"type": "ParticleSystem", "playOnAwake": true, "color": [1, 0, 0],
// "count": 12, "lifetime": 0.5, "glow": 1, "endSize": 0.6}).
//
// One cycle emits `count` particles evenly over `duration` seconds (all in the first frame when
// `duration` is 0: a burst) from the object's position, flying off in random directions at
// `startSpeed`, pulled by `gravityModifier` × 9.81 downwards, each living `lifetime` seconds of scaled
// time. With `loop` the cycles repeat (every `duration`, or every `lifetime` for bursts) until Stop.
// The effect plays each time it is switched on with `playOnAwake`, and is cleared when switched off.
//
// The particles live in world space, in storage reserved when the effect starts playing: simulating
// a frame allocates nothing. The renderer draws them as camera-facing squares.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;  // seconds
  float lifetime = 1;
};

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  Color color = Color::White();
  int count = 10;      // particles per cycle
  float lifetime = 1;  // seconds each particle lives
  float duration = 0;  // seconds a cycle emits over; 0 = a burst
  bool loop = false;
  float startSpeed = 2;  // units per second
  float startSize = 0.1f;
  float gravityModifier = 0;
  float glow = 0;        // 0 drawn over the scene … 1 adds light (sparks, fire, a flash)
  float endSize = 0.6f;  // size at the end of a particle's life, as a share of startSize

  // Starts emitting (from a fresh cycle when stopped; nothing changes when already playing).
  void Play();
  // Stops emitting; particles already out live their lifetime.
  void Stop();
  // Removes every particle.
  void Clear();
  // Stop, Clear and Play: the effect from its beginning.
  void Restart();
  // Makes room now for the particles a Play from a cleared effect needs, so that an effect prepared
  // ahead (a pooled death effect) does not allocate when it first plays.
  void Reserve();

  // Emitting, or particles still alive after the last cycle (false from Stop on).
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return alive_ > 0 || emitting_; }
  std::size_t particleCount() const { return alive_; }
  std::span<const Particle> particles() const { return {particles_.data(), alive_}; }

  static void Reflect(TypeBuilder<ParticleSystem>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Simulate(float dt);
  void Emit(int n);
  float cycleLength() const;
  std::size_t capacityNeeded() const;
  float NextRandom();  // 0…1

  std::vector<Particle> particles_;  // [0, alive_) are live; reserved at Play or Reserve
  std::size_t alive_ = 0;
  float cycleTime_ = 0;  // seconds into the current cycle
  int emittedThisCycle_ = 0;
  std::uint32_t random_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
