#pragma once
// The compact form of one recorded pose, shared by the replay writer and reader.
//
//   position  world units on a grid of 1/1024 (0.98 mm; a value is at most 0.49 mm off per axis), kept
//             as 32-bit grid counts: ±1 048 576 units around the origin, values beyond are clamped;
//             stored as the signed change from the object's previous sample, in a variable-length form
//             (a slowly moving limb costs one byte per axis, a bullet at full speed two).
//   rotation  "smallest three": the largest of the four quaternion components is dropped (it follows
//             from the others) after turning the quaternion so that it is positive; the other three lie
//             in ±1/√2 and are kept in 15 bits each, with 2 bits naming the dropped one: 6 bytes, about
//             0.01° off at worst.
//   scale     local scale on a grid of 1/4096, as changes, like positions.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

inline constexpr float kReplayPositionStep = 1.0f / 1024.0f;
inline constexpr float kReplayScaleStep = 1.0f / 4096.0f;
inline constexpr std::int32_t kReplayGridLimit = 1 << 30;
inline constexpr std::size_t kPackedRotationBytes = 6;

// Nearest grid count of `value`; clamped to ±kReplayGridLimit, and 0 for a value that is not a number.
// Inline: it runs for every axis of every changed sample.
inline std::int32_t ToReplayGrid(float value, float step) {
  if (!std::isfinite(value)) return 0;
  const double limit = static_cast<double>(kReplayGridLimit);
  const double counts =
      std::clamp(static_cast<double>(value) * (1.0 / static_cast<double>(step)), -limit, limit);
  return static_cast<std::int32_t>(counts + (counts >= 0 ? 0.5 : -0.5));  // half away from zero
}
inline float FromReplayGrid(std::int32_t count, float step) { return static_cast<float>(count) * step; }

// 47 significant bits; equal codes mean equal stored rotations (q and −q give the same code). The
// quaternion need not be of unit length; a zero or not-a-number one is stored as no rotation.
std::uint64_t PackRotation(Quat rotation);
Quat UnpackRotation(std::uint64_t code);

// Signed values as zig-zag base-128 varints: small magnitudes of either sign take one byte.
void WriteVarint(std::vector<std::uint8_t>& out, std::int64_t value);
std::int64_t ReadVarint(const std::uint8_t*& cursor);

void WritePackedRotation(std::vector<std::uint8_t>& out, std::uint64_t code);
std::uint64_t ReadPackedRotation(const std::uint8_t*& cursor);

}  // namespace engine
