/*
 * Queues pointer and key events as they are fed, then replays them in arrival order when
 * InputStage runs. The getters read the resulting state and not the queue, so an event fed after
 * the stage stays unseen until the next one. The pressed, released and key-down results last for
 * one stage, while the position, the held flag and the held keys carry over.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace engine {

void Input::FeedPointerDown(Vec2 p) { pending_.push_back({PendingEvent::Kind::Down, p, {}}); }
void Input::FeedPointerMove(Vec2 p) { pending_.push_back({PendingEvent::Kind::Move, p, {}}); }
void Input::FeedPointerUp(Vec2 p) { pending_.push_back({PendingEvent::Kind::Up, p, {}}); }
void Input::FeedKeyDown(std::string_view key) {
  pending_.push_back({PendingEvent::Kind::KeyDown, {}, std::string(key)});
}
void Input::FeedKeyUp(std::string_view key) {
  pending_.push_back({PendingEvent::Kind::KeyUp, {}, std::string(key)});
}

void Input::InputStage(World&) {
  // Taken before the replay, so several moves in one frame add up: from x = 10, moves to 14 and
  // then 21 give a delta of 11.
  const Vec2 before = position_;
  pressedThisFrame_ = false;
  releasedThisFrame_ = false;
  keysDownThisFrame_.clear();
  for (const PendingEvent& e : pending_) {
    switch (e.kind) {
      case PendingEvent::Kind::Down:
        position_ = e.position;
        pressedThisFrame_ = !held_;
        held_ = true;
        break;
      case PendingEvent::Kind::Move:
        position_ = e.position;
        break;
      case PendingEvent::Kind::Up:
        position_ = e.position;
        releasedThisFrame_ = held_;
        held_ = false;
        break;
      case PendingEvent::Kind::KeyDown:
        // A repeated KeyDown for a key already held is dropped, so GetKeyDown does not fire again
        // and keysHeld_ has no duplicates.
        if (!GetKey(e.key)) {
          keysHeld_.push_back(e.key);
          keysDownThisFrame_.push_back(e.key);
        }
        break;
      case PendingEvent::Kind::KeyUp:
        std::erase(keysHeld_, e.key);
        break;
    }
  }
  pending_.clear();
  // A press starts a new stroke: its first frame has no movement.
  delta_ = pressedThisFrame_ ? Vec2{} : position_ - before;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return delta_.x * 0.1f;
  if (name == "Mouse Y") return delta_.y * 0.1f;
  return 0.0f;
}

Touch Input::GetTouch(int) const {
  Touch t;
  t.position = position_;
  t.deltaPosition = delta_;
  if (pressedThisFrame_) {
    t.phase = Touch::Phase::Began;
  } else if (releasedThisFrame_) {
    t.phase = Touch::Phase::Ended;
  } else {
    t.phase = (delta_.x != 0 || delta_.y != 0) ? Touch::Phase::Moved : Touch::Phase::Stationary;
  }
  return t;
}

bool Input::GetKeyDown(std::string_view key) const {
  return std::find(keysDownThisFrame_.begin(), keysDownThisFrame_.end(), key) != keysDownThisFrame_.end();
}
bool Input::GetKey(std::string_view key) const {
  return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}

}  // namespace engine
