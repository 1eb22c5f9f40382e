#pragma once
// `torvex play`: the game in a window. The caller builds the world (scenes, game modules, the first
// scene) and hands it over; the app opens a portrait 540×960 window with an OpenGL 3.3 context, adds
// the renderer to the world's frame, and runs the loop:
//
//   events (mouse/finger → engine::Input, keys) → the per-frame callback (scripted input) →
//   World::Step(real frame time) → sound → show the frame → sleep to the target frame rate
//
// On a software renderer the frame is shown by a thread of its own (present_thread.h) while the loop
// goes on to the next frame; elsewhere the loop shows it and swaps.
//
// until the window closes or `frames` frames have run (then the last frame is saved to `screenshotPath`
// when one is given). Sound plays when an output device exists and is silent otherwise.
// `torvex play --check-display` asks DisplayAvailable() (gl_context.h) before opening anything.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class World;
}

namespace app::desktop {

struct DesktopOptions {
  std::filesystem::path dataDir;         // for the caller's world set-up (the player's saved data)
  std::string level;                     // for the caller's world set-up: start straight in this scene
  int frames = 0;                        // 0: until the window is closed
  std::filesystem::path screenshotPath;  // with frames: the last frame, as PNG
  std::filesystem::path scriptPath;      // for the caller: a scenario whose steps feed the callback
  // Real seconds each frame advances the world by; 0 measures the real frame time (play). A fixed
  // step makes a scripted screenshot the same on every machine; frames then run back to back.
  double frameSeconds = 0;
  // Swaps wait for the display (an idle home screen does not burn a core); off for measuring speed.
  bool vsync = true;
  // Prints the frame rate when the run ends, over the frames after the first kUnmeasuredFrames.
  bool reportFrameRate = false;
  int width = 540;
  int height = 960;
  std::filesystem::path contentDir;  // empty: engine::ContentDir()
};

// The frames --fps leaves out: the level's load and the driver's first compiles.
inline constexpr int kUnmeasuredFrames = 30;

// Called before each World::Step with the frame's index (0, 1, ...): feeds scripted input.
using FrameCallback = std::function<void(engine::World& world, int frame)>;

class DesktopApp {
 public:
  // 0 when the loop ended normally (window closed, frames done, screenshot saved); 1 when the
  // screenshot could not be written; 2 when no window could be opened (no display, no OpenGL 3.3),
  // the renderer could not start, or a scene failed to load (its content error is printed). Messages
  // go to `err`.
  int Run(const DesktopOptions& options, engine::World& world, const FrameCallback& beforeStep,
          std::ostream& err);
  int Run(const DesktopOptions& options, engine::World& world, const FrameCallback& beforeStep = {});

  // Ends the loop after the current frame (for the callback: a script that has finished).
  void Quit() { quit_ = true; }

 private:
  bool quit_ = false;
};

}  // namespace app::desktop
