#pragma once
// Pointer and keyboard input as the game reads it. The front-end (the headless runner's scenario
// steps, the desktop window's mouse and touch) feeds raw events; the world's Input stage turns them
// into this frame's state, so within one frame every reader sees the same values.
// Positions are screen pixels with the origin at the bottom left.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_module.h"

namespace engine {

struct Touch {
  Vec2 position;
  Vec2 deltaPosition;
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input final : public WorldModule {
 public:
  // --- fed by the front-end between frames ---
  void FeedPointerDown(Vec2 position);
  void FeedPointerMove(Vec2 position);
  void FeedPointerUp(Vec2 position);
  void FeedKeyDown(std::string_view key);
  void FeedKeyUp(std::string_view key);
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  // --- read by the game ---
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && pressedThisFrame_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && releasedThisFrame_; }
  Vec2 mousePosition() const { return position_; }
  Vec2 pointerDelta() const { return delta_; }  // pixels moved since the last frame
  // "Mouse X" / "Mouse Y": pointer movement this frame, in a commercial engine's mouse-axis units
  // (pixels × 0.1), so steering code written for it reads the same values.
  float GetAxis(std::string_view name) const;
  int touchCount() const { return held_ || releasedThisFrame_ ? 1 : 0; }
  Touch GetTouch(int index) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKey(std::string_view key) const;
  Vec2 screenSize() const { return screenSize_; }

  // The world's Input stage.
  void InputStage(World& world) override;

 private:
  struct PendingEvent {
    enum class Kind { Down, Move, Up, KeyDown, KeyUp } kind;
    Vec2 position;
    std::string key;
  };
  std::vector<PendingEvent> pending_;
  std::vector<std::string> keysHeld_;
  std::vector<std::string> keysDownThisFrame_;
  Vec2 position_{};
  Vec2 delta_{};
  Vec2 screenSize_{1080, 1920};
  bool held_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
};

}  // namespace engine
