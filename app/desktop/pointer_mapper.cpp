/*
 * Turns mouse and finger events into one stream of pointer calls on input_. The public handlers
 * check source_ and pass accepted events to Down, Move and Up. Those map window pixels to
 * reference pixels and keep the result in last_.
 */
#include "app/desktop/pointer_mapper.h"

namespace app::desktop {

void PointerMapper::Down(Source source, engine::Vec2 windowPixel) {
  // The bars are not part of the screen: a touch cannot begin there.
  if (!box_.IsOnScreen(box_.WindowTopLeftToReference(windowPixel))) return;
  source_ = source;
  last_ = WindowToReferenceClamped(box_, windowPixel);
  input_.FeedPointerDown(last_);
}

void PointerMapper::Move(engine::Vec2 windowPixel) {
  const engine::Vec2 p = WindowToReferenceClamped(box_, windowPixel);
  if (p == last_) return;
  last_ = p;
  input_.FeedPointerMove(p);
}

void PointerMapper::Up(engine::Vec2 windowPixel) {
  last_ = WindowToReferenceClamped(box_, windowPixel);
  source_ = Source::None;
  input_.FeedPointerUp(last_);
}

void PointerMapper::MouseDown(engine::Vec2 p) {
  if (source_ == Source::None) Down(Source::Mouse, p);
}
void PointerMapper::MouseMove(engine::Vec2 p) {
  if (source_ == Source::Mouse) Move(p);
}
void PointerMapper::MouseUp(engine::Vec2 p) {
  if (source_ == Source::Mouse) Up(p);
}

void PointerMapper::FingerDown(std::int64_t finger, engine::Vec2 n) {
  if (source_ != Source::None) return;
  Down(Source::Finger, FromNormalized(n));
  // Down refuses a press on the bars and leaves source_ at None, so the id is stored only when the
  // touch really began.
  if (source_ == Source::Finger) finger_ = finger;
}
void PointerMapper::FingerMove(std::int64_t finger, engine::Vec2 n) {
  if (source_ == Source::Finger && finger == finger_) Move(FromNormalized(n));
}
void PointerMapper::FingerUp(std::int64_t finger, engine::Vec2 n) {
  if (source_ == Source::Finger && finger == finger_) Up(FromNormalized(n));
}

void PointerMapper::Cancel() {
  if (source_ == Source::None) return;
  source_ = Source::None;
  // A cancel brings no position, so the release goes out at the last one fed.
  input_.FeedPointerUp(last_);
}

}  // namespace app::desktop
