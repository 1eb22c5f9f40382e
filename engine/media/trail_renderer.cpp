/*
 * Records a moving object's path as timed samples in a ring buffer. Each late update first drops
 * expired samples, even while not emitting, then appends the current position if it is far enough
 * from the newest one.
 */
#include "engine/media/trail_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/media_reflect.h"

namespace engine {

TrailRenderer::TrailRenderer() : ring_(kMaxSamples) {}

void TrailRenderer::Clear() {
  head_ = 0;
  count_ = 0;
}

// The index must be below positionCount(); it is not checked, and a larger one reads a slot
// outside the trail.
const TrailSample& TrailRenderer::GetSample(std::size_t index) const {
  return ring_[(head_ + index) % kMaxSamples];
}

void TrailRenderer::DropExpired(double now) {
  // Samples are stored in time order, so the loop can stop at the first one still fresh.
  while (count_ > 0 && now - ring_[head_].time > static_cast<double>(time)) {
    head_ = (head_ + 1) % kMaxSamples;
    --count_;
  }
}

void TrailRenderer::LateUpdate() {
  const double now = world().time().time;
  DropExpired(now);
  if (!emitting) return;
  const Vec3 position = transform().position();
  if (count_ > 0) {
    const Vec3 last = GetSample(count_ - 1).position;
    if ((position - last).SqrLength() < minVertexDistance * minVertexDistance) return;
  }
  if (count_ == kMaxSamples) {
    head_ = (head_ + 1) % kMaxSamples;
    --count_;
  }
  // One past the newest, wrapped: head_ 510 with 2 samples writes slot 0.
  ring_[(head_ + count_) % kMaxSamples] = {position, now};
  ++count_;
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
  t.Field("time", &TrailRenderer::time)
      .Field("width", &TrailRenderer::width)
      .Field("color", &TrailRenderer::color)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Property("positionCount", [](const TrailRenderer& r) { return r.positionCount(); })
      .Operation("Clear", &TrailRenderer::Clear);
  media_detail::ReflectEnabled(t);
}

}  // namespace engine
