/*
 * Packs rotations into 47-bit codes and signed integers into varints, and reads both back. A
 * rotation goes through PackRotation and WritePackedRotation, then returns through
 * ReadPackedRotation and UnpackRotation, so bit layout and byte order must change in pairs. The
 * readers advance the caller's cursor and take no end pointer: a complete value must lie ahead.
 */
#include "engine/replay/pose_codec.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kComponentLimit = 0.70710678f;  // 1/√2: no component but the largest exceeds it
constexpr std::uint32_t kComponentMax = (1u << 15) - 1;
}  // namespace

std::uint64_t PackRotation(Quat rotation) {
  const Quat& q = rotation;
  const float lengthSquared = Dot(q, q);
  // The negated test also catches NaN. Components near 1e20 overflow to infinity when squared and
  // are stored as the identity too.
  if (!(lengthSquared > 1e-12f) || !std::isfinite(lengthSquared)) return PackRotation(Quat::Identity());
  const float inverseLength = 1.0f / std::sqrt(lengthSquared);
  const float c[4] = {q.x * inverseLength, q.y * inverseLength, q.z * inverseLength, q.w * inverseLength};
  int largest = 0;
  for (int i = 1; i < 4; ++i) {
    if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
  }
  // q and −q are the same rotation: turn the quaternion so that the dropped component is positive.
  const float sign = c[largest] < 0 ? -1.0f : 1.0f;
  std::uint64_t code = static_cast<std::uint64_t>(largest);
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    // Maps ±1/√2 to 0…1, then to 0…32767. A component of 0 gives 16383.5 + 0.5 = 16384, which
    // unpacks to about 0.00002, not exactly 0.
    const float unit = std::clamp(c[i] * sign * (0.5f / kComponentLimit) + 0.5f, 0.0f, 1.0f);
    const auto counts = static_cast<std::int32_t>(unit * static_cast<float>(kComponentMax) + 0.5f);
    code = (code << 15) | static_cast<std::uint64_t>(counts);
  }
  return code;
}

Quat UnpackRotation(std::uint64_t code) {
  float c[4];
  // Bits 45–46 name the dropped component; the others follow in index order at bits 30, 15 and 0.
  const int largest = static_cast<int>((code >> 45) & 3u);
  float sumSquares = 0;
  int shift = 30;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    const auto counts = static_cast<float>((code >> shift) & kComponentMax);
    c[i] = (counts / static_cast<float>(kComponentMax) * 2.0f - 1.0f) * kComponentLimit;
    sumSquares += c[i] * c[i];
    shift -= 15;
  }
  // Three fields of 32767 would make the squares sum to 1.5, and the root of a negative number is
  // NaN.
  c[largest] = std::sqrt(std::max(0.0f, 1.0f - sumSquares));
  return Quat{c[0], c[1], c[2], c[3]}.Normalized();
}

void WriteVarint(std::vector<std::uint8_t>& out, std::int64_t value) {
  // The sign moves to the lowest bit: 3 becomes 6 and -3 becomes 5. 300 becomes 600, written as D8
  // 04.
  auto zigzag = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
  while (zigzag >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(zigzag | 0x80));
    zigzag >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(zigzag));
}

std::int64_t ReadVarint(const std::uint8_t*& cursor) {
  std::uint64_t zigzag = 0;
  int shift = 0;
  std::uint8_t byte = 0;
  do {
    byte = *cursor++;
    zigzag |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    shift += 7;
  } while ((byte & 0x80) != 0 && shift < 64);
  return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
}

void WritePackedRotation(std::vector<std::uint8_t>& out, std::uint64_t code) {
  const std::size_t at = out.size();
  out.resize(at + kPackedRotationBytes);
  for (std::size_t i = 0; i < kPackedRotationBytes; ++i)
    out[at + i] = static_cast<std::uint8_t>(code >> (8 * i));
}

std::uint64_t ReadPackedRotation(const std::uint8_t*& cursor) {
  std::uint64_t code = 0;
  for (std::size_t i = 0; i < kPackedRotationBytes; ++i)
    code |= static_cast<std::uint64_t>(*cursor++) << (8 * i);
  return code;
}

}  // namespace engine
