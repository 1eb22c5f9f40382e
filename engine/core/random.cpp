/*
 * Produces a repeatable stream of uniform numbers from one process-wide state. Seed fills that
 * state, Next advances it and returns 32 bits, and Value and both Range overloads draw from it, so
 * an extra draw shifts what later calls return.
 */
#include "engine/core/random.h"

namespace engine::random {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and identical everywhere.
std::uint32_t g_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t Next() {
  const std::uint32_t result = Rotl(g_state[1] * 5, 7) * 9;
  const std::uint32_t t = g_state[1] << 9;
  g_state[2] ^= g_state[0];
  g_state[3] ^= g_state[1];
  g_state[1] ^= g_state[2];
  g_state[0] ^= g_state[3];
  g_state[2] ^= t;
  g_state[3] = Rotl(g_state[3], 11);
  return result;
}
}  // namespace

void Seed(std::uint64_t seed) {
  for (auto& word : g_state) {
    seed += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    word = static_cast<std::uint32_t>(z ^ (z >> 31));
  }
}

float Value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Range(float min, float max) { return min + (max - min) * Value(); }

int Range(int min, int max) {
  // An empty range returns without calling Next, so it does not advance the stream.
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Scales a 32-bit draw by span and keeps the high half: for Range(0, 6), 0x80000000 * 6 >> 32
  // gives 3.
  return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32));
}

}  // namespace engine::random
