#include "game/devtools/autopilot_steering.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Torvex::autopilot {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;

}  // namespace

bool SegmentHitsBox(engine::Vec3 a, engine::Vec3 b, const Box& box) {
  // The slab test: clip the segment's parameter range against each pair of faces.
  float enter = 0, leave = 1;
  const float start[3] = {a.x, a.y, a.z};
  const float delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const float low[3] = {box.min.x, box.min.y, box.min.z};
  const float high[3] = {box.max.x, box.max.y, box.max.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(delta[axis]) < 1e-9f) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
      continue;
    }
    float t0 = (low[axis] - start[axis]) / delta[axis];
    float t1 = (high[axis] - start[axis]) / delta[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

bool SegmentIsClear(engine::Vec3 a, engine::Vec3 b, const std::vector<Box>& hazards) {
  return std::none_of(hazards.begin(), hazards.end(),
                      [&](const Box& box) { return SegmentHitsBox(a, b, box); });
}

float YawOf(engine::Vec3 d) { return std::atan2(d.x, d.z) * kDegrees; }

float PitchOf(engine::Vec3 d) { return std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees; }

engine::Vec3 HeadingOf(float yaw, float pitch) {
  const float y = yaw / kDegrees, p = pitch / kDegrees;
  return {std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
}

float NearestEquivalentAngle(float angle, float reference) {
  const float difference = std::remainder(angle - reference, 360.0f);  // −180…180
  return reference + difference;
}

namespace {

struct Trial {
  bool reaches = false;  // passes through the target without touching a hazard
  bool clear = false;    // flies the whole look-ahead without touching a hazard, and can turn away there
  bool sighted = false;  // clear, and the target can be seen from where it ends
  float flown = 0;       // how far it got before touching a hazard
};

float TurnToward(float yaw, float wanted, float maxStep) {
  const float difference = std::remainder(wanted - yaw, 360.0f);
  return yaw + std::clamp(difference, -maxStep, maxStep);
}

float TurnRadius(const Flight& flight) {
  return flight.turnRate > 0 ? flight.speed / (flight.turnRate / kDegrees) : 1e30f;
}

// Flies from `position` at `yaw`, turning toward `wantedYaw`, for `distance` units; false when the way
// touches a hazard. `position` and `yaw` are left where the flight ends.
bool FlyFor(const Flight& flight, engine::Vec3& position, float& yaw, float wantedYaw, float pitch,
            float distance, const std::vector<Box>& hazards) {
  const float stepLength = std::max(flight.speed * flight.frameSeconds, 0.05f);
  const float maxTurn = flight.turnRate * flight.frameSeconds;
  for (float flown = 0; flown < distance; flown += stepLength) {
    yaw = TurnToward(yaw, wantedYaw, maxTurn);
    const engine::Vec3 next = position + HeadingOf(yaw, pitch) * stepLength;
    if (!SegmentIsClear(position, next, hazards)) return false;
    position = next;
  }
  return true;
}

// Whether a bullet passing `position` at `yaw` can still get away: straight on, or turning hard to
// either side, for a little more than its turning radius.
bool CanGetAway(const Flight& flight, engine::Vec3 position, float yaw, float pitch,
                const std::vector<Box>& hazards) {
  const float distance = 1.6f * std::min(TurnRadius(flight), 20.0f);
  for (float turn : {0.0f, 179.0f, -179.0f}) {
    engine::Vec3 p = position;
    float y = yaw;
    if (FlyFor(flight, p, y, yaw + turn, pitch, distance, hazards)) return true;
  }
  return false;
}

// The way the bullet goes, frame by frame, when it is steered toward `wantedYaw`. Passing through the
// target counts only when the bullet can get away afterwards: it flies on after every hit.
Trial Fly(const Flight& flight, float wantedYaw, float pitch, engine::Vec3 target,
          const std::vector<Box>& hazards, const PlanSettings& settings) {
  Trial trial;
  const float stepLength = std::max(flight.speed * flight.frameSeconds, 0.05f);
  const float maxTurn = flight.turnRate * flight.frameSeconds;
  const float reach =
      std::min((target - flight.position).Length() + settings.reachRadius, settings.lookahead);
  const Box targetBox{target - engine::Vec3{1, 1, 1} * settings.reachRadius,
                      target + engine::Vec3{1, 1, 1} * settings.reachRadius};
  engine::Vec3 position = flight.position;
  float yaw = flight.yaw;
  while (trial.flown < reach) {
    yaw = TurnToward(yaw, wantedYaw, maxTurn);
    const engine::Vec3 next = position + HeadingOf(yaw, pitch) * stepLength;
    if (!SegmentIsClear(position, next, hazards)) return trial;
    trial.flown += stepLength;
    if (SegmentHitsBox(position, next, targetBox)) {
      if (!CanGetAway(flight, next, yaw, pitch, hazards)) return trial;
      trial.reaches = trial.clear = trial.sighted = true;
      return trial;
    }
    position = next;
  }
  // A way that ends where the bullet can no longer turn away is no way.
  if (!CanGetAway(flight, position, yaw, pitch, hazards)) return trial;
  trial.clear = true;
  trial.sighted = SegmentIsClear(position, target, hazards);
  return trial;
}

}  // namespace

float PlanYaw(const Flight& flight, engine::Vec3 target, const std::vector<Box>& hazards,
              const PlanSettings& settings) {
  const engine::Vec3 toTarget = target - flight.position;
  if (toTarget.Length() < 1e-4f) return flight.yaw;
  const float directYaw = NearestEquivalentAngle(YawOf(toTarget), flight.yaw);
  const float pitch = PitchOf(toTarget);

  std::optional<float> sighted, clear;
  float longest = directYaw, longestFlown = -1;
  for (float offset = 0; offset <= settings.maxDetour + 1e-3f; offset += settings.detourStep) {
    for (float side : {1.0f, -1.0f}) {
      if (offset == 0 && side < 0) continue;
      // Within half a turn of the heading, so the finger turns the short way, as the trial flies.
      const float yaw = NearestEquivalentAngle(directYaw + side * offset, flight.yaw);
      const Trial trial = Fly(flight, yaw, pitch, target, hazards, settings);
      if (trial.reaches) return yaw;
      if (trial.sighted && !sighted) sighted = yaw;
      if (trial.clear && !clear) clear = yaw;
      if (trial.flown > longestFlown) {
        longestFlown = trial.flown;
        longest = yaw;
      }
    }
  }

  // Too close to turn to: fly on to open room for the turn.
  const float turnRadius = TurnRadius(flight);
  const float off = std::abs(std::remainder(directYaw - flight.yaw, 360.0f));
  if (toTarget.Length() < 2.2f * turnRadius && off > 75 &&
      Fly(flight, flight.yaw, pitch, target, hazards, settings).clear) {
    return flight.yaw;
  }
  if (sighted) return *sighted;
  if (clear) return *clear;
  return longest;
}

SteeringGain GainOf(float fixedDeltaTime, float timeScale, float remoteSensitivity, float storeSensitivity,
                    float xRotateSpeed, float yRotateSpeed) {
  if (timeScale <= 0) return {};
  const float s = fixedDeltaTime / timeScale;
  const float k = remoteSensitivity * 2 * storeSensitivity;
  return {s * k * yRotateSpeed, s * k * xRotateSpeed};
}

engine::Vec2 FingerMoveFor(float look, float tilt, float wantedLook, float wantedTilt,
                           const SteeringGain& gain, float maxPixels) {
  auto pixels = [maxPixels](float change, float perPixel) {
    if (std::abs(perPixel) < 1e-9f) return 0.0f;
    return std::clamp(change / perPixel, -maxPixels, maxPixels);
  };
  // Moving the finger up lowers the tilt (pitches the nose up).
  return {pixels(wantedLook - look, gain.yawPerPixel), -pixels(wantedTilt - tilt, gain.pitchPerPixel)};
}

}  // namespace Torvex::autopilot
