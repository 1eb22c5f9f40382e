// Frames shown from the presenting thread: the window shows the frame that was drawn, smoothed as a
// screenshot of it is, and drawing the next frame while one is shown changes no picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/frame_renderer.h"
#include "app/desktop/gl_context.h"
#include "app/desktop/present_thread.h"
#include "app/desktop/window.h"
#include "engine/core/input.h"
#include "tests/app/desktop/desktop_test_scene.h"
#include "tests/app/desktop/test_display.h"

// Last: Xlib's macros (None, Bool, Status) clash with the engine's names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace app::desktop {
namespace {

using engine::Vec3;
using Pixels = std::vector<std::uint8_t>;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A window, its context and a renderer, the enemy box moving a little every frame.
struct Screen {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlContext> gl;
  std::unique_ptr<FrameRenderer> renderer;
  engine::World world;
  engine::Transform* enemy = nullptr;

  bool Open(std::string& error) {
    window = Window::Open({}, error);
    if (window) gl = GlContext::Create(*window, error);
    if (gl) renderer = FrameRenderer::Create(TORVEX_SOURCE_DIR "/content", error);
    if (!renderer) return false;
    renderer->SetOutputSize(kWidth, kHeight);
    world.AddModule(std::make_unique<engine::Input>());
    testing::AddCamera(world, {0, 1.6f, -6}, engine::Quat::Euler(8, 0, 0));
    testing::AddSun(world);
    enemy = &testing::AddMesh(world, "Enemy", engine::MeshKind::Box, {0.8f, 1, 0}, &testing::kEnemyRed)
                 .gameObject()
                 .transform();
    return true;
  }

  // Frame `index`: the world stepped and the enemy moved, then drawn.
  void Draw(int index) {
    enemy->SetPosition({0.8f - 0.3f * static_cast<float>(index), 1, 0});
    world.Step(1.0 / 60);
    renderer->Render(world);
  }

  Pixels Screenshot() {
    Pixels pixels;
    renderer->ReadPixels(pixels);
    return pixels;
  }
};

// What the window shows, as the X server has it (top row first, as screenshots are); empty when
// the window is not an X11 one.
Pixels WindowPixels(Window& window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window.handle(), &info) || info.subsystem != SDL_SYSWM_X11) return {};
  Display* display = info.info.x11.display;
  XSync(display, False);
  XImage* image = XGetImage(display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  Pixels pixels;
  pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      for (const unsigned long mask : {image->red_mask, image->green_mask, image->blue_mask}) {
        int shift = 0;
        while (shift < 32 && ((mask >> shift) & 1) == 0) ++shift;
        pixels.push_back(static_cast<std::uint8_t>((p & mask) >> shift));
      }
      pixels.push_back(255);
    }
  }
  XDestroyImage(image);
  return pixels;
}

std::size_t Differing(const Pixels& a, const Pixels& b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++count;
  }
  return count;
}

TEST(PresentThreadTest, TheWindowShowsTheFrameDrawnAndTheNextFrameDrawsAsItWouldAlone) {
  TORVEX_REQUIRE_DISPLAY();
  Screen shown;
  std::string error;
  ASSERT_TRUE(shown.Open(error)) << error;
  if (!shown.renderer->CanShowFromTexture()) GTEST_SKIP() << "this driver smooths by multisampling";
  std::unique_ptr<PresentThread> presenter = PresentThread::Start(*shown.window, false, error);
  if (presenter == nullptr) {
    // SDL may reach the display through EGL, which lets a window be current to one thread only: the
    // game then shows its frames from the main thread, whose context must still draw and show.
    ASSERT_NE(error.find("EGL"), std::string::npos) << error;
    shown.Draw(0);
    const Pixels shot = shown.Screenshot();
    shown.renderer->PresentToWindow();
    shown.gl->SwapBuffers();
    const Pixels window = WindowPixels(*shown.window);
    // Under a heavy load SDL has been seen to miss the X server and run on a window-less driver of
    // its own, which draws through EGL too: there is no window to read.
    if (window.empty())
      GTEST_SKIP() << "no X11 window here: SDL runs on its " << SDL_GetCurrentVideoDriver() << " driver";
    ASSERT_EQ(shot.size(), window.size());
    EXPECT_EQ(Differing(shot, window), 0u) << "the window does not show the frame drawn on the main thread";
    return;
  }

  // Frames handed over in turn, each screenshot taken before the frame is shown: more frames than
  // the renderer has textures, so each texture is drawn again after it was shown.
  constexpr int kFrames = 5;
  std::vector<Pixels> shots;
  for (int frame = 0; frame < kFrames; ++frame) {
    shown.Draw(frame);
    shots.push_back(shown.Screenshot());
    shown.renderer->ShowWith(*presenter);
  }
  presenter->WaitUntilShown();
  const Pixels window = WindowPixels(*shown.window);
  if (window.empty()) GTEST_SKIP() << "the window's pixels cannot be read here";
  ASSERT_EQ(shots.back().size(), window.size());
  EXPECT_GT(Differing(shots[kFrames - 2], shots.back()), 100u) << "the enemy did not move between the frames";
  EXPECT_EQ(Differing(shots.back(), window), 0u) << "the window does not show the last frame as drawn";

  // The same frames drawn and shown on one thread give the same pictures.
  presenter.reset();
  shown.renderer.reset();
  shown.gl.reset();
  shown.window.reset();
  Screen alone;
  ASSERT_TRUE(alone.Open(error)) << error;
  for (int frame = 0; frame < kFrames; ++frame) {
    alone.Draw(frame);
    EXPECT_EQ(Differing(shots[static_cast<std::size_t>(frame)], alone.Screenshot()), 0u) << "frame " << frame;
    alone.renderer->PresentToWindow();
    alone.gl->SwapBuffers();
  }
}

}  // namespace
}  // namespace app::desktop
