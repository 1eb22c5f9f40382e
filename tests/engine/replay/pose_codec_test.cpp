/*
 * Encodes positions, rotations and integers for replays, decodes them again and checks what comes
 * back. Positions are rounded to a grid and rotations packed into an integer code; both lose
 * precision, so they are held to error bounds. Varints and packed codes written to a byte buffer
 * must come back exactly. The read functions advance the caller's pointer, which lets values
 * follow one another in a buffer without stored lengths.
 */
#include "engine/replay/pose_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr float kMaxPositionError = 0.002f;  // 2 mm
constexpr float kMaxRotationError = 0.25f;   // degrees

float RoundTrip(float value) {
  return FromReplayGrid(ToReplayGrid(value, kReplayPositionStep), kReplayPositionStep);
}

TEST(PoseCodec, PositionsWithinBoundsStayWithinTwoMillimetres) {
  const float cases[] = {0.0f,      0.0004f,   -0.0006f,  1e-7f,      0.5f,      -0.49951f, 1.23456f,
                         -42.4242f, 333.3333f, 1234.567f, -2047.999f, 4000.123f, -8191.4f};
  for (float value : cases) {
    EXPECT_NEAR(RoundTrip(value), value, kMaxPositionError) << value;
    // Half a grid step, plus the float's own rounding at large magnitudes.
    const float ulp = std::nextafter(std::fabs(value), 1e9f) - std::fabs(value);
    // This bound follows the grid step, so it also catches a codec that truncates instead of
    // rounding to the nearest step. At 4000.123 neighbouring floats are about 0.00024 apart, which
    // is the slack added there.
    EXPECT_NEAR(RoundTrip(value), value, kReplayPositionStep / 2 + ulp) << value;
  }
}

TEST(PoseCodec, PositionsOutsideTheGridAreClampedAndNonNumbersReadAsZero) {
  const float limit = FromReplayGrid(kReplayGridLimit, kReplayPositionStep);
  EXPECT_FLOAT_EQ(RoundTrip(5e6f), limit);
  EXPECT_FLOAT_EQ(RoundTrip(-5e6f), -limit);
  // Infinity is treated like NaN and reads as 0, unlike the large but finite 5e6 above, which is
  // clamped to the limit.
  EXPECT_FLOAT_EQ(RoundTrip(std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_FLOAT_EQ(RoundTrip(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(PoseCodec, RotationsRoundTripWithinAQuarterDegree) {
  struct Case {
    const char* name;
    Quat rotation;
  };
  // Picked for the edges: half turns, where w is about zero, negative components, and ties for the
  // largest component. The last one has length of about 2.83, so packing has to cope with input
  // that is not a unit quaternion.
  const Case cases[] = {
      {"identity", Quat::Identity()},
      {"yaw 179.9", Quat::AngleAxis(179.9f, Vec3::Up())},
      {"pitch 180", Quat::AngleAxis(180.0f, Vec3::Right())},
      {"180 about a slanted axis", Quat::AngleAxis(180.0f, Vec3{1, 2, -3})},
      {"-179.95 roll", Quat::AngleAxis(-179.95f, Vec3::Forward())},
      {"negative w", Quat{0.1f, 0.2f, 0.3f, -0.927f}.Normalized()},
      {"negative largest x", Quat{-0.9f, 0.1f, -0.3f, 0.2f}.Normalized()},
      {"two equal components", Quat{0.70710678f, 0.70710678f, 0, 0}},
      {"four equal components", Quat{0.5f, 0.5f, 0.5f, 0.5f}},
      {"four equal, negative", Quat{-0.5f, -0.5f, -0.5f, -0.5f}},
      {"tiny turn", Quat::AngleAxis(0.01f, Vec3{0.3f, 1, 0})},
      {"euler mix", Quat::Euler(30, -120, 75)},
      {"not normalised", Quat{0, 2, 0, 2}},
  };
  for (const Case& c : cases) {
    const Quat decoded = UnpackRotation(PackRotation(c.rotation));
    EXPECT_LE(Angle(c.rotation.Normalized(), decoded), kMaxRotationError) << c.name;
    // The decoded quaternion must itself have unit length, which the angle check alone does not
    // establish.
    EXPECT_NEAR(decoded.x * decoded.x + decoded.y * decoded.y + decoded.z * decoded.z + decoded.w * decoded.w,
                1.0f, 1e-5f)
        << c.name;
  }
}

// q and -q describe the same rotation, so a sign flip must not look like a change. The half-degree
// turn checks that the codes are not equal merely because they are too coarse.
TEST(PoseCodec, AQuaternionAndItsNegationShareOneCode) {
  const Quat q = Quat::Euler(10, 200, -35);
  EXPECT_EQ(PackRotation(q), PackRotation(Quat{-q.x, -q.y, -q.z, -q.w}));
  EXPECT_NE(PackRotation(q), PackRotation(Quat::Euler(10, 200.5f, -35)));
}

TEST(PoseCodec, RandomRotationsStayWithinTheBound) {
  std::mt19937 random(7);
  std::normal_distribution<float> normal;
  float worst = 0;
  for (int i = 0; i < 20000; ++i) {
    // Four independent normal values, once normalised, are spread evenly over all rotations; the
    // fixed seed makes each run test the same ones.
    const Quat q = Quat{normal(random), normal(random), normal(random), normal(random)}.Normalized();
    worst = std::max(worst, Angle(q, UnpackRotation(PackRotation(q))));
  }
  EXPECT_LE(worst, kMaxRotationError);
}

TEST(PoseCodec, VarintsRoundTripAndSmallChangesTakeOneByte) {
  // The values sit on both sides of the one-byte range: 63 and -64 still fit, 64 and -65 are the
  // first that need not. The smallest 64-bit value is included because its negation does not fit
  // the type.
  const std::int64_t cases[] = {0,
                                1,
                                -1,
                                63,
                                -64,
                                64,
                                -65,
                                205,
                                -205,
                                1ll << 31,
                                -(1ll << 31),
                                1ll << 40,
                                std::numeric_limits<std::int64_t>::max(),
                                std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t value : cases) {
    std::vector<std::uint8_t> bytes;
    WriteVarint(bytes, value);
    const std::uint8_t* cursor = bytes.data();
    EXPECT_EQ(ReadVarint(cursor), value);
    // The reader must stop exactly where the writer did, or the next value in a buffer would be
    // read from the wrong byte.
    EXPECT_EQ(cursor, bytes.data() + bytes.size());
    if (value >= -64 && value <= 63) {
      EXPECT_EQ(bytes.size(), 1u) << value;
    }
  }
}

TEST(PoseCodec, PackedRotationsTakeSixBytes) {
  std::vector<std::uint8_t> bytes;
  const std::uint64_t code = PackRotation(Quat::Euler(1, 2, 3));
  WritePackedRotation(bytes, code);
  // Asserted before the read, so that a short buffer ends the test instead of being read past its
  // end.
  ASSERT_EQ(bytes.size(), kPackedRotationBytes);
  const std::uint8_t* cursor = bytes.data();
  EXPECT_EQ(ReadPackedRotation(cursor), code);
}

}  // namespace
}  // namespace engine
