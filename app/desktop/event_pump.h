#pragma once
// The window's events between frames: closing, resizing, focus, the mouse and fingers (through the
// PointerMapper) and the keys the game reads (letters and digits, by their names: "R").
#include <string_view>

#include "app/desktop/pointer_mapper.h"
#include "engine/core/input.h"

namespace app::desktop {

class Window;

class EventPump {
 public:
  EventPump(Window& window, PointerMapper& pointer, engine::Input& input);

  // Handles every waiting event; false once the player closed the window.
  bool Poll();

 private:
  Window& window_;
  PointerMapper& pointer_;
  engine::Input& input_;
};

// The game's name for a key code ("R", "7"), or empty for keys the game does not read.
std::string_view GameKeyName(int keycode);

}  // namespace app::desktop
