/*
 * Turns pose-clip JSON into key lists and back, and works out the pose of a clip at a given time.
 * Binding insists that times rise from key to key, and sampling leans on that order: it walks the
 * keys from the front and blends inside the first one that still lies ahead. Sampling keeps no
 * state, so the caller passes the start pose and the elapsed seconds each time.
 */
#include "engine/media/animation_clip.h"

#include "engine/core/content_error.h"

namespace engine {
namespace {

// Smoothstep: 0 and 1 map to themselves with zero slope, so the motion slows to rest at each key.
// For example 0.25 gives 0.0625 * 2.5 = 0.15625.
float Ease(float t) { return t * t * (3 - 2 * t); }

// A missing field gives a default Vec3; it does not inherit the value of the key before.
Vec3 ReadVec3(const nlohmann::json& key, const char* field, const std::string& where) {
  const auto it = key.find(field);
  if (it == key.end()) return {};
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
      !(*it)[2].is_number()) {
    throw ContentError("", "", where + "." + field, "expected [x, y, z], got " + it->dump());
  }
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

}  // namespace

LocalPose SampleClip(const AnimationClip& clip, const LocalPose& start, float seconds) {
  LocalPose from = start;
  float fromTime = 0;
  for (const PoseKey& key : clip.keys) {
    const LocalPose to{key.position, Quat::Euler(key.rotation)};
    // At exactly key.time the key counts as reached and becomes the start of the next stretch.
    if (seconds < key.time) {
      const float span = key.time - fromTime;
      // With keys at 0.6 and 2.8, 1.7 seconds is halfway through a span of 2.2, and Ease(0.5) is
      // 0.5. The span test avoids dividing by zero for a first key at time 0, and the clamp holds
      // negative seconds at the start of the stretch.
      const float t = span > 0 ? Ease(Clamp01((seconds - fromTime) / span)) : 1.0f;
      return {Lerp(from.position, to.position, t), Slerp(from.rotation, to.rotation, t)};
    }
    from = to;
    fromTime = key.time;
  }
  // Past the last key this is that key's pose; a clip without keys returns `start` unchanged.
  return from;
}

const AnimationClip* AnimationClipSet::Find(std::string_view parameter) const {
  for (const AnimationClip& c : items) {
    if (c.parameter == parameter) return &c;
  }
  return nullptr;
}

void FieldCodec<AnimationClipSet>::Bind(AnimationClipSet& v, const nlohmann::json& j, BindContext&) {
  if (!j.is_object()) detail::ThrowType("an object {\"Parameter\": [key, ...], ...}", j);
  // Filled apart from `v`, so a throw halfway leaves the caller's set as it was.
  AnimationClipSet out;
  // nlohmann::json iterates an object in sorted key order, so items end up ordered by parameter
  // name.
  for (auto it = j.begin(); it != j.end(); ++it) {
    AnimationClip clip;
    clip.parameter = it.key();
    if (!it->is_array())
      throw ContentError("", "", clip.parameter, "expected a list of keys, got " + it->dump());
    // Starting below zero lets a first key at time 0 pass the rising check.
    float previous = -1;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& key = (*it)[i];
      const std::string where = clip.parameter + "[" + std::to_string(i) + "]";
      if (!key.is_object())
        throw ContentError("", "", where, "expected {\"time\", \"position\", \"rotation\"}");
      // Position and rotation are optional, so a misspelt name would otherwise just read as a
      // missing field.
      for (auto k = key.begin(); k != key.end(); ++k) {
        if (k.key() != "time" && k.key() != "position" && k.key() != "rotation")
          throw ContentError("", "", where + "." + k.key(),
                             "unknown key (expected time, position, rotation)");
      }
      const auto time = key.find("time");
      if (time == key.end() || !time->is_number())
        throw ContentError("", "", where + ".time", "expected seconds from the clip's start");
      PoseKey pose;
      pose.time = time->get<float>();
      if (pose.time <= previous)
        throw ContentError("", "", where + ".time", "times must rise from key to key");
      previous = pose.time;
      pose.position = ReadVec3(key, "position", where);
      pose.rotation = ReadVec3(key, "rotation", where);
      clip.keys.push_back(pose);
    }
    out.items.push_back(std::move(clip));
  }
  v = std::move(out);
}

nlohmann::json FieldCodec<AnimationClipSet>::Inspect(const AnimationClipSet& v) {
  nlohmann::json out = nlohmann::json::object();
  for (const AnimationClip& c : v.items) {
    nlohmann::json keys = nlohmann::json::array();
    for (const PoseKey& k : c.keys) {
      keys.push_back({{"time", k.time},
                      {"position", {k.position.x, k.position.y, k.position.z}},
                      {"rotation", {k.rotation.x, k.rotation.y, k.rotation.z}}});
    }
    out[c.parameter] = keys;
  }
  return out;
}

}  // namespace engine
