/*
 * Gives the bot delayed sight and a memory of targets. Observe writes each frame into a ring of 64
 * sights; Recall picks the one that is old enough and feeds all sights up to it through Learn into
 * known_, which NearestStanding searches. NearestStanding therefore knows nothing newer than the
 * last Recall, however much has been observed since.
 */
#include "game/devtools/human_perception.h"

#include <algorithm>

namespace Torvex::autopilot {

HumanPerception::HumanPerception(std::uint64_t seed) : state_(seed) {}

float HumanPerception::Uniform(float low, float high) {
  // splitmix64: the same draws for the same seed on every platform.
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so unit runs from 0 to 1 - 2^-24 and never rounds up to
  // 1.
  const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  return low + (high - low) * unit;
}

void HumanPerception::Observe(float now, engine::Vec3 bullet, engine::Vec3 heading,
                              std::span<const SeenTarget> onScreen) {
  Sighting& sight = sights_[static_cast<std::size_t>(next_)];
  sight.time = now;
  sight.bullet = bullet;
  sight.heading = heading;
  sight.count = static_cast<int>(std::min<std::size_t>(onScreen.size(), kMaxTargets));
  std::copy_n(onScreen.begin(), sight.count, sight.targets.begin());
  next_ = (next_ + 1) % kRemembered;
  size_ = std::min(size_ + 1, kRemembered);
}

const HumanPerception::Sighting* HumanPerception::Recall(float now, float delay) {
  int found = -1;
  // From the newest back: the first sight old enough; else the oldest one kept.
  for (int i = 1; i <= size_; ++i) {
    // next_ is the slot to be written next, so i = 1 is the newest sight. Adding kRemembered keeps
    // the index from going negative: next_ = 0, i = 1 gives 63.
    found = (next_ - i + kRemembered) % kRemembered;
    if (now - sights_[static_cast<std::size_t>(found)].time >= delay) break;
  }
  if (found < 0) return nullptr;
  // Everything seen up to then is taken in, in order: a fall seen for one frame is not missed.
  for (int i = size_; i >= 1; --i) {
    const Sighting& sight = sights_[static_cast<std::size_t>((next_ - i + kRemembered) % kRemembered)];
    if (sight.time > sights_[static_cast<std::size_t>(found)].time) break;
    // learntUpTo_ starts at -1, so a sight at time 0 still counts as new. Sights already learnt
    // are skipped on later calls.
    if (sight.time > learntUpTo_) Learn(sight);
  }
  // A longer delay than last time can pick an older sight; the maximum keeps the mark from moving
  // back and old sights from overwriting newer knowledge.
  learntUpTo_ = std::max(learntUpTo_, sights_[static_cast<std::size_t>(found)].time);
  return &sights_[static_cast<std::size_t>(found)];
}

void HumanPerception::Learn(const Sighting& sight) {
  for (int i = 0; i < sight.count; ++i) {
    const SeenTarget& seen = sight.targets[static_cast<std::size_t>(i)];
    const auto end = known_.begin() + knownCount_;
    const auto entry = std::find_if(known_.begin(), end, [&](const SeenTarget& k) { return k.id == seen.id; });
    if (entry != end) {
      *entry = seen;
    } else if (knownCount_ < kMaxTargets) {
      // Entries are not removed, so fallen targets keep their place; once 16 ids are known,
      // further ones are dropped.
      known_[static_cast<std::size_t>(knownCount_++)] = seen;
    }
  }
}

bool HumanPerception::NearestStanding(engine::Vec3 from, engine::Vec3& position,
                                      const engine::Vec3* besides) const {
  float best = 1e30f;
  for (int i = 0; i < knownCount_; ++i) {
    const SeenTarget& known = known_[static_cast<std::size_t>(i)];
    const float d = (known.position - from).SqrLength();
    if (besides != nullptr && (known.position - *besides).SqrLength() < 1e-6f) continue;
    if (known.alive && d < best) {
      best = d;
      position = known.position;
    }
  }
  // When nothing qualified, best still has its starting value and position is left as the caller
  // passed it.
  return best < 1e30f;
}

}  // namespace Torvex::autopilot
