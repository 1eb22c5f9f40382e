#pragma once
// A ribbon left behind a moving object (content: {"type": "TrailRenderer", "time": 0.5,
// "width": 0.1, "color": [1, 1, 1, 1], "emitting": true}).
//
// After each frame's movement (late update) the trail records the object's world position when it has
// moved at least `minVertexDistance` since the last sample; samples older than `time` seconds of
// scaled time fall off the tail. While `emitting` is false nothing is added and the trail shrinks
// away; Clear() drops it at once. The samples sit in a ring of fixed size, reserved when the trail
// is created: recording allocates nothing. When the ring is full the oldest sample gives way.
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

struct TrailSample {
  Vec3 position;
  double time = 0;  // the world's scaled time when recorded
};

class TrailRenderer : public Component {
 public:
  static constexpr std::size_t kMaxSamples = 512;

  float time = 1;  // seconds a sample stays
  float width = 0.1f;
  Color color = Color::White();
  bool emitting = true;
  float minVertexDistance = 0.05f;

  TrailRenderer();

  void Clear();

  // Oldest first.
  std::size_t positionCount() const { return count_; }
  const TrailSample& GetSample(std::size_t index) const;
  Vec3 GetPosition(std::size_t index) const { return GetSample(index).position; }

  static void Reflect(TypeBuilder<TrailRenderer>& t);

 protected:
  void LateUpdate() override;

 private:
  void DropExpired(double now);

  std::vector<TrailSample> ring_;
  std::size_t head_ = 0;  // index of the oldest sample
  std::size_t count_ = 0;
};

}  // namespace engine
