#pragma once
// Pose clips of an animation controller: how the animator's own object moves while a bool parameter
// is on. A controller lists them under "clips", each named after the bool parameter that plays it:
//
//   "clips": {"BlowGun": [{"time": 0.6, "position": [0.9, 1.6, 2.4], "rotation": [5, -159, 0]},
//                         {"time": 2.8, "position": [0.7, 1.5, 2.0], "rotation": [6, -160, 0]}]}
//
// Keys give the object's local position and Euler rotation (degrees) at a time in seconds (scaled
// time × the animator's speed) from when the parameter turned on; times rise from key to key. The
// clip starts from the pose the object had then, eases into the first key, moves on from key to key
// and holds the last one. Turning the parameter off stops the clip where it is.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace engine {

struct PoseKey {
  float time = 0;
  Vec3 position;
  Vec3 rotation;  // Euler degrees
};

struct AnimationClip {
  std::string parameter;  // the bool parameter that plays it
  std::vector<PoseKey> keys;
};

struct LocalPose {
  Vec3 position;
  Quat rotation = Quat::Identity();
};

// The clip's pose `seconds` after it started from `start`.
LocalPose SampleClip(const AnimationClip& clip, const LocalPose& start, float seconds);

struct AnimationClipSet {
  std::vector<AnimationClip> items;

  const AnimationClip* Find(std::string_view parameter) const;
};

template <>
struct FieldCodec<AnimationClipSet> {
  static void Bind(AnimationClipSet& v, const nlohmann::json& j, BindContext& context);
  static nlohmann::json Inspect(const AnimationClipSet& v);
};

}  // namespace engine
