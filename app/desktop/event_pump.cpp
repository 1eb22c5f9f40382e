/*
 * Drains SDL's queue once per frame and sorts what it finds: mouse, fingers and window changes go
 * to the PointerMapper, letter and digit keys straight to Input. Poll empties the whole queue even
 * after a quit event and only then reports that the window was closed.
 */
#include "app/desktop/event_pump.h"

#include <SDL.h>

#include "app/desktop/window.h"

namespace app::desktop {

std::string_view GameKeyName(int keycode) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view kDigits = "0123456789";
  // SDL's codes for letters and digits follow ASCII and run without gaps, so the distance from the
  // first one is the index: SDLK_c - SDLK_a = 2 gives "C". The view points into static storage and
  // stays valid.
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return kLetters.substr(static_cast<std::size_t>(keycode - SDLK_a), 1);
  if (keycode >= SDLK_0 && keycode <= SDLK_9)
    return kDigits.substr(static_cast<std::size_t>(keycode - SDLK_0), 1);
  return {};
}

EventPump::EventPump(Window& window, PointerMapper& pointer, engine::Input& input)
    : window_(window), pointer_(pointer), input_(input) {
  // SDL reports a size only when it changes, so the starting size is passed on here.
  pointer_.SetWindowSize(window_.size());
}

bool EventPump::Poll() {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        pointer_.Cancel();
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) pointer_.SetWindowSize(window_.size());
        // Once the focus is gone, the release of a held button may never arrive here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.Cancel();
        break;
      // Fingers are handled as fingers: the mouse events the platform makes up from them are dropped,
      // or a tap would press twice.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          pointer_.MouseDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          pointer_.MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          pointer_.MouseUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_FINGERDOWN:
        // SDL gives finger positions as fractions of the window, 0 to 1, whereas the mouse cases
        // pass window coordinates.
        pointer_.FingerDown(static_cast<std::int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y});
        break;
      case SDL_FINGERMOTION:
        pointer_.FingerMove(static_cast<std::int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y});
        break;
      case SDL_FINGERUP:
        pointer_.FingerUp(static_cast<std::int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A held key makes SDL send further key-downs marked as repeats; only the real press is
        // fed.
        if (e.key.repeat != 0) break;
        const std::string_view key = GameKeyName(e.key.keysym.sym);
        if (key.empty()) break;
        if (e.type == SDL_KEYDOWN) {
          input_.FeedKeyDown(key);
        } else {
          input_.FeedKeyUp(key);
        }
        break;
      }
      default:
        break;
    }
  }
  return open;
}

}  // namespace app::desktop
