/*
 * Carries a run from start-up to exit code. Window, GL context and renderer are opened in turn,
 * and a failure in one of them ends the run with 2; sound may be absent. Each turn of the loop
 * polls events, fits the render target to the window, steps the world, passes on the voices and
 * shows the frame. The renderer is tied to the world through a RenderModule only while Run lasts.
 */
#include "app/desktop/desktop_app.h"

#include <chrono>
#include <iomanip>
#include <iostream>
#include <memory>
#include <vector>

#include <SDL.h>

#include "app/desktop/ad_overlay.h"
#include "app/desktop/audio_output.h"
#include "app/desktop/event_pump.h"
#include "app/desktop/frame_pacer.h"
#include "app/desktop/frame_renderer.h"
#include "app/desktop/gl_context.h"
#include "app/desktop/pointer_mapper.h"
#include "app/desktop/present_thread.h"
#include "app/desktop/render_module.h"
#include "app/desktop/render_target.h"
#include "app/desktop/screenshot.h"
#include "app/desktop/window.h"
#include "engine/core/content_error.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/media/audio_mixer_state.h"
#include "engine/scene/content_root.h"

namespace app::desktop {
namespace {

// Detaches the renderer from the world when the run ends, however it ends: the world may outlive the
// window and its GL context.
class AttachedRenderer {
 public:
  AttachedRenderer(engine::World& world, FrameRenderer& renderer) {
    module_ = world.GetModule<RenderModule>();
    // The world owns the module and keeps it after the run, so a later run finds it and attaches
    // its own renderer to it.
    if (module_ == nullptr) module_ = &world.AddModule(std::make_unique<RenderModule>());
    module_->Attach(&renderer);
  }
  ~AttachedRenderer() { module_->Detach(); }
  AttachedRenderer(const AttachedRenderer&) = delete;
  AttachedRenderer& operator=(const AttachedRenderer&) = delete;

 private:
  RenderModule* module_;
};

// --fps: the frames from the first measured one to the last (a screenshot's saving left out).
class FrameRateReport {
 public:
  using Clock = std::chrono::steady_clock;
  void FrameBegins(int frame) {
    // Frame indices start at 0, so index 30 is the thirty-first frame and the first one timed.
    if (frame == kUnmeasuredFrames) from_ = Clock::now();
  }
  void FrameEnds(int frame) {
    if (frame < kUnmeasuredFrames) return;
    // Overwritten at each frame's end, so the last call stands. With 100 frames the last index is
    // 99, which gives 99 + 1 - 30 = 70 measured frames.
    frames_ = frame + 1 - kUnmeasuredFrames;
    to_ = Clock::now();
  }
  void Print(std::ostream& out) const {
    // A run of 30 frames or fewer never gets past the early return in FrameEnds; dividing by its
    // zero count would give no meaningful time per frame.
    if (frames_ == 0) {
      out << "torvex: no frame rate: the first " << kUnmeasuredFrames << " frames are not measured\n";
      return;
    }
    const double seconds = std::chrono::duration<double>(to_ - from_).count();
    out << "torvex: " << frames_ << " frames from frame " << kUnmeasuredFrames + 1 << " on: " << std::fixed
        << std::setprecision(1) << frames_ / seconds << " fps (" << std::setprecision(2)
        << seconds * 1000 / frames_ << " ms a frame)\n";
  }

 private:
  Clock::time_point from_{}, to_{};
  int frames_ = 0;
};

}  // namespace

int DesktopApp::Run(const DesktopOptions& options, engine::World& world, const FrameCallback& beforeStep) {
  return Run(options, world, beforeStep, std::cerr);
}

int DesktopApp::Run(const DesktopOptions& options, engine::World& world, const FrameCallback& beforeStep,
                    std::ostream& err) {
  // Clears what an earlier run left behind. A Quit() made before Run is therefore forgotten; it
  // has to come from within the loop.
  quit_ = false;
  // ----- start-up -----------------------------------------------------------------------------------
  std::string error;
  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  // The objects opened from here on are destroyed in reverse order: the presenter first, then the
  // attachment to the world, the renderer, the GL context and last the window.
  std::unique_ptr<Window> window = Window::Open(settings, error);
  if (!window) {
    err << "torvex: no window could be opened (" << error << ")\n";
    return 2;
  }
  // A fixed step turns vsync off even when the options ask for it, since those frames are meant to
  // run back to back.
  std::unique_ptr<GlContext> gl =
      GlContext::Create(*window, error, options.vsync && options.frameSeconds <= 0);
  if (!gl) {
    err << "torvex: this display cannot show the game (" << error << ")\n";
    return 2;
  }
  const std::filesystem::path contentDir =
      options.contentDir.empty() ? engine::ContentDir() : options.contentDir;
  std::unique_ptr<FrameRenderer> renderer = FrameRenderer::Create(contentDir, error);
  if (!renderer) {
    err << "torvex: the game could not be drawn (" << error << ")\n";
    return 2;
  }
  std::unique_ptr<AudioOutput> audio = AudioOutput::Open();

  engine::Input* input = world.GetModule<engine::Input>();
  // The pointer mapper and the event pump keep feeding this one Input, so it must exist before
  // either is built.
  if (input == nullptr) input = &world.AddModule(std::make_unique<engine::Input>());
  PointerMapper pointer(*input);
  EventPump events(*window, pointer, *input);
  AttachedRenderer attached(world, *renderer);
  if (world.GetModule<AdOverlay>() == nullptr) world.AddModule(std::make_unique<AdOverlay>());
  FramePacer pacer;

  // On a software renderer the frame is smoothed and shown from a thread of its own, while this one
  // steps the game (present_thread.h); without a shared context it is shown from here.
  std::unique_ptr<PresentThread> presenter;
  if (renderer->CanShowFromTexture() && IsSoftwareRenderer())
    presenter = PresentThread::Start(*window, gl->vsync(), error);

  // ----- the loop -----------------------------------------------------------------------------------
  const bool fixedStep = options.frameSeconds > 0;
  FrameRateReport rate;
  for (int frame = 0; !quit_; ++frame) {
    rate.FrameBegins(frame);
    const double measured = pacer.BeginFrame();
    if (!events.Poll()) break;
    // The size is read again each frame, after the events, so a resize takes effect before the
    // world is stepped.
    const engine::Vec2 drawable = window->drawableSize();
    const int width = static_cast<int>(drawable.x), height = static_cast<int>(drawable.y);
    if (presenter && (width != renderer->width() || height != renderer->height()))
      presenter->WaitUntilShown();  // the frame on its way still reads the textures remade now
    renderer->SetOutputSize(width, height);

    try {
      // A Quit() from the callback does not cut the frame short: the step, the sound and the
      // showing still follow, and the loop's condition ends the run.
      if (beforeStep) beforeStep(world, frame);
      world.Step(fixedStep ? options.frameSeconds : measured);
    } catch (const engine::ContentError& e) {
      // A scene that does not load: the world is as it was, but the game cannot go on.
      err << "torvex: " << e.what() << "\n";
      return 2;
    }
    if (audio) {
      // The voices are collected after the step, so the sound matches the state the world has just
      // reached.
      if (const auto* voices = world.GetModule<engine::AudioMixerState>()) audio->Update(*voices);
    }

    // The index is one behind the count: with frames = 1 this holds at index 0. The last frame is
    // read back or dropped, not shown in the window.
    if (options.frames > 0 && frame + 1 >= options.frames) {
      // Taken before the pixels are read and the PNG is written, so neither counts as frame time.
      rate.FrameEnds(frame);
      if (!options.screenshotPath.empty()) {
        std::vector<std::uint8_t> pixels;
        renderer->ReadPixels(pixels);
        if (!WritePng(options.screenshotPath, pixels, renderer->width(), renderer->height(), error)) {
          err << "torvex: the screenshot was not saved: " << error << "\n";
          return 1;
        }
      }
      break;
    }
    if (presenter) {
      renderer->ShowWith(*presenter);
    } else {
      renderer->PresentToWindow();
      gl->SwapBuffers();
    }
    // The target rate is read after the step, so a change made by the game already applies to this
    // frame's sleep.
    if (!fixedStep) pacer.WaitForNextFrame(world.time().targetFrameRate);
    rate.FrameEnds(frame);
  }
  if (options.reportFrameRate) rate.Print(err);
  return 0;
}

}  // namespace app::desktop
