/*
 * Simulates short-lived billboard particles on the CPU. Play sizes the storage, resets the cycle
 * and emits; Update then calls Simulate, which ages and moves live particles before topping up the
 * current cycle through Emit. Live particles fill the front of particles_ with alive_ as the
 * boundary, and Emit only uses slots that Reserve has already made.
 */
#include "engine/media/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/media_reflect.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// Each effect draws its own sequence, so effects never disturb the game's random numbers.
std::uint32_t g_nextSeed = 0x9E3779B9u;

}  // namespace

float ParticleSystem::cycleLength() const { return duration > 0 ? duration : std::max(lifetime, 0.0f); }

// A looping effect with count 10, duration 0.5 and lifetime 1.2 overlaps ceil(2.4) = 3 cycles,
// plus the one emitting: room for 40.
std::size_t ParticleSystem::capacityNeeded() const {
  const std::size_t perCycle = static_cast<std::size_t>(std::max(count, 0));
  if (!loop) return perCycle;
  // Particles of every cycle that can still be alive, plus the one emitting.
  const float cycle = cycleLength();
  const float overlap = cycle > 0 ? std::ceil(std::max(lifetime, 0.0f) / cycle) : 1.0f;
  return perCycle * (static_cast<std::size_t>(overlap) + 1);
}

float ParticleSystem::NextRandom() {
  // xorshift32
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  if (playing_ && emitting_) return;
  // Zero marks an unseeded effect and is also the one state xorshift cannot leave, hence the
  // replacement by 1 below.
  if (random_ == 0) {
    random_ = g_nextSeed;
    g_nextSeed = g_nextSeed * 1664525u + 1013904223u;
    if (random_ == 0) random_ = 1;
  }
  // The only allocation: storage for every particle that can be alive at once (those of the last
  // cycle still flying among them).
  Reserve();
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emittedThisCycle_ = 0;
  Emit(duration > 0 ? 0 : count);
}

// Resizes rather than reserves because Emit writes by index. It only grows, and growing can move
// the storage, so a span from particles() must not be kept across it.
void ParticleSystem::Reserve() {
  const std::size_t capacity = alive_ + capacityNeeded();
  if (particles_.size() < capacity) particles_.resize(capacity);
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::Restart() {
  Stop();
  Clear();
  Play();
}

void ParticleSystem::Emit(int n) {
  const Vec3 origin = transform().position();
  for (int i = 0; i < n && emittedThisCycle_ < count; ++i) {
    ++emittedThisCycle_;
    if (alive_ >= particles_.size()) continue;  // a count raised while playing: the extra ones wait
    // A uniform direction on the unit sphere.
    const float z = NextRandom() * 2 - 1;
    const float angle = NextRandom() * 2 * kPi;
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Particle& p = particles_[alive_++];
    p.position = origin;
    p.velocity = Vec3{r * std::cos(angle), r * std::sin(angle), z} * startSpeed;
    p.age = 0;
    p.lifetime = lifetime;
  }
}

void ParticleSystem::Simulate(float dt) {
  const Vec3 pull = Vec3::Down() * (kGravity * gravityModifier * dt);
  for (std::size_t i = 0; i < alive_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle moves into this slot, and i stays put so that it is aged this frame
      // too.
      p = particles_[--alive_];  // order does not matter to billboards
      continue;
    }
    p.velocity += pull;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) {
    if (alive_ == 0) playing_ = false;
    return;
  }
  cycleTime_ += dt;
  const float cycle = cycleLength();
  if (duration > 0) {
    // Evenly over the cycle: as many as are due by now.
    const float due = std::min(cycleTime_ / duration, 1.0f) * static_cast<float>(count);
    // With count 10 and duration 0.5, at 0.12 s due is 2.4, so 2 in total; if 1 is already out, 1
    // more is emitted. A negative difference emits nothing.
    Emit(static_cast<int>(due) - emittedThisCycle_);
  }
  if (cycleTime_ >= cycle) {
    if (loop) {
      // Keeps the leftover time: 0.52 s into a 0.5 s cycle becomes 0.02. The floor of 1e-3 avoids
      // fmod by zero, which gives NaN, when duration and lifetime are both 0.
      cycleTime_ = std::fmod(cycleTime_, std::max(cycle, 1e-3f));
      emittedThisCycle_ = 0;
      if (duration <= 0) Emit(count);
    } else {
      // playing_ stays set while particles remain, so Update keeps simulating until the early
      // branch above finds none alive.
      emitting_ = false;
      if (alive_ == 0) playing_ = false;
    }
  }
}

void ParticleSystem::Update() {
  if (playing_) Simulate(time().deltaTime);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("color", &ParticleSystem::color)
      .Field("count", &ParticleSystem::count)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("glow", &ParticleSystem::glow)
      .Field("endSize", &ParticleSystem::endSize)
      .Property("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
      .Property("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Operation("Clear", &ParticleSystem::Clear)
      .Operation("Restart", &ParticleSystem::Restart);
  media_detail::ReflectEnabled(t);
}

}  // namespace engine
