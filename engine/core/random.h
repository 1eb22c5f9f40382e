#pragma once
// Seeded uniform random numbers, the same sequence for the same seed on every machine.
#include <cstdint>

namespace engine::random {

void Seed(std::uint64_t seed);
// A float in [min, max], both ends included.
float Range(float min, float max);
// An int in [min, max), the upper end excluded; returns min when max <= min.
int Range(int min, int max);
// A float in [0, 1].
float Value();

}  // namespace engine::random
