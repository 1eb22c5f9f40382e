#pragma once
// The autopilot's flight plan, free of the world: which way the bullet should head to reach a point
// without touching a box it must avoid, and how far a finger has to move to turn the bullet's
// steering angles by a wanted amount.
#include <vector>

#include "engine/core/math.h"

namespace Torvex::autopilot {

// An axis-aligned box in world space: an obstacle, or a civilian, grown by a safety margin.
struct Box {
  engine::Vec3 min;
  engine::Vec3 max;
};

// Whether the segment a→b passes through `box` (touching counts).
bool SegmentHitsBox(engine::Vec3 a, engine::Vec3 b, const Box& box);
bool SegmentIsClear(engine::Vec3 a, engine::Vec3 b, const std::vector<Box>& hazards);

// The steering angles of a heading, as the bullet's steering reads them: yaw turns +z toward +x,
// positive pitch turns the nose down.
float YawOf(engine::Vec3 direction);
float PitchOf(engine::Vec3 direction);
// The heading of yaw and pitch (degrees).
engine::Vec3 HeadingOf(float yaw, float pitch);
// `angle` moved by a whole number of turns to lie within 180° of `reference`.
float NearestEquivalentAngle(float angle, float reference);

// The bullet as the plan sees it: where it is, its heading, how fast it flies and how fast the
// finger can turn it.
struct Flight {
  engine::Vec3 position;
  float yaw = 0;                   // degrees, as YawOf
  float speed = 20;                // units per real second
  float turnRate = 360;            // degrees per real second at the finger's fastest
  float frameSeconds = 1.0f / 60;  // real seconds per frame
};

struct PlanSettings {
  float lookahead = 8;      // how far ahead a way must be clear
  float maxDetour = 150;    // the widest detour tried, degrees either side of the direct heading
  float detourStep = 7.5;   // degrees between the detours tried
  float reachRadius = 0.3;  // passing this close to the target hits it
};

// The yaw to steer for, from `flight` toward `target`. Each heading tried is flown ahead in the mind,
// turning at the bullet's rate and frame by frame, for `lookahead` units: the first, nearest the
// direct heading, that reaches the target without touching a hazard wins; else the nearest whose way
// is clear and ends in sight of the target; else the nearest clear one; else the one that flies
// longest before touching. The bullet flies on after a hit, so a way counts as clear only when the
// bullet can still turn away where it ends (or where it passes the target). A target too close to turn to is
// left behind first (straight on, when that is clear), so the bullet has room to come about instead of
// circling it.
float PlanYaw(const Flight& flight, engine::Vec3 target, const std::vector<Box>& hazards,
              const PlanSettings& settings = {});

// How the bullet turns its steering angles per pixel of finger movement in one frame:
// lookAngle += yawPerPixel × Δx, tiltAngle −= pitchPerPixel × Δy.
struct SteeringGain {
  float yawPerPixel = 0;
  float pitchPerPixel = 0;
};

// The bullet's rule: s = fixed step ÷ time scale, K = remote sensitivity × 2 × store sensitivity,
// and the gains s × K × yRotateSpeed and s × K × xRotateSpeed.
SteeringGain GainOf(float fixedDeltaTime, float timeScale, float remoteSensitivity, float storeSensitivity,
                    float xRotateSpeed, float yRotateSpeed);

// The finger movement (pixels, each axis at most `maxPixels`) that turns the steering angles from
// (look, tilt) toward (wantedLook, wantedTilt).
engine::Vec2 FingerMoveFor(float look, float tilt, float wantedLook, float wantedTilt,
                           const SteeringGain& gain, float maxPixels);

}  // namespace Torvex::autopilot
