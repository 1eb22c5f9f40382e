#pragma once
// The mouse and the touch screen as the game's one finger. The left mouse button, or the first finger
// down, is the touch: its press, movement while held and release are fed to engine::Input in
// reference pixels (origin bottom left), through the window's letterbox. Movement without a press is
// not fed: a finger that does not touch the glass does not exist. A touch cannot begin on the bars
// beside the game's screen; once held, it is clamped to the screen's edge. While one source holds the
// touch the other is ignored.
#include <cstdint>

#include "app/desktop/letterbox.h"
#include "engine/core/input.h"

namespace app::desktop {

class PointerMapper {
 public:
  explicit PointerMapper(engine::Input& input) : input_(input) {}

  // The window's current fit; `windowSize` in the units the platform reports the mouse in.
  void SetWindowSize(engine::Vec2 windowSize) {
    box_ = engine::Letterbox(windowSize);
    windowSize_ = windowSize;
  }

  // Window pixels, origin top left (as the platform reports the mouse).
  void MouseDown(engine::Vec2 windowPixel);
  void MouseMove(engine::Vec2 windowPixel);
  void MouseUp(engine::Vec2 windowPixel);

  // Fractions 0…1 of the window, origin top left (as the platform reports fingers).
  void FingerDown(std::int64_t finger, engine::Vec2 normalized);
  void FingerMove(std::int64_t finger, engine::Vec2 normalized);
  void FingerUp(std::int64_t finger, engine::Vec2 normalized);

  // The window lost focus or closed with the touch held: release it where it was last seen.
  void Cancel();

  bool held() const { return source_ != Source::None; }

 private:
  enum class Source { None, Mouse, Finger };
  engine::Vec2 FromNormalized(engine::Vec2 n) const { return {n.x * windowSize_.x, n.y * windowSize_.y}; }
  void Down(Source source, engine::Vec2 windowPixel);
  void Move(engine::Vec2 windowPixel);
  void Up(engine::Vec2 windowPixel);

  engine::Input& input_;
  engine::Letterbox box_{engine::kReferenceSize};
  engine::Vec2 windowSize_ = engine::kReferenceSize;
  Source source_ = Source::None;
  std::int64_t finger_ = 0;
  engine::Vec2 last_{};  // reference pixels
};

}  // namespace app::desktop
