#pragma once
// The frame is drawn off screen, into a multisampled colour and depth buffer the size of the window's
// drawable area (4 samples where the driver offers them), then resolved into a plain colour buffer:
// edges come out smooth, and a screenshot reads the resolved pixels whatever the window system does
// with a window's hidden or off-screen pixels. The resolved frame is what the window shows.
// On a software renderer (Mesa's llvmpipe and the like), where four samples cost more than the whole
// rest of the frame, the frame is drawn with one sample into a texture and smoothed by one FXAA pass
// instead; so is it where the driver refuses multisampled buffers. That pass draws straight into the
// window (a copy of the frame costs a software renderer a millisecond), and into the resolved buffer
// only when the pixels are read.
#include <array>
#include <cstdint>
#include <vector>

#include "app/desktop/shader_program.h"

namespace app::desktop {

// Mesa's llvmpipe and other renderers that draw on the CPU (asks the current GL context).
bool IsSoftwareRenderer();

class RenderTarget {
 public:
  static constexpr int kWantedSamples = 4;

  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers when the size changed; false when the driver refuses them. Falls back to
  // a single sample when multisampled buffers are refused.
  bool Resize(int width, int height);
  void Bind() const;
  // Averages the samples of the drawn frame into the resolved buffer; call once the frame is drawn.
  // With FXAA the frame is smoothed when it is shown or read instead.
  void Resolve();
  // Puts the resolved frame into the window's back buffer.
  void PresentToWindow();
  // The resolved frame's pixels, RGBA, top row first (as image files store them).
  void ReadPixels(std::vector<std::uint8_t>& rgba);

  // With FXAA: the texture the frame was drawn into, to be smoothed into the window by another
  // context (present_thread.h); 0 without FXAA.
  unsigned frameTexture() const { return fxaa_ ? draw_.color : 0; }
  // With FXAA: the next frame draws into the next of kFrameTextures textures, while this one and
  // the one before may still be shown.
  void UseOtherFrameTexture();
  static constexpr int kFrameTextures = 3;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  bool smoothedByFxaa() const { return fxaa_; }

 private:
  struct Buffers {
    unsigned framebuffer = 0, color = 0, depth = 0;
    bool colorIsTexture = false;
  };
  bool Create(Buffers& b, int width, int height, int samples, bool withDepth, bool colorTexture = false);
  static unsigned MakeColorTexture(int width, int height);
  bool PrepareFxaa();
  // The FXAA pass from the drawn frame into `framebuffer` (0: the window).
  void SmoothInto(unsigned framebuffer);
  static void Release(Buffers& b);
  void Release();

  Buffers draw_;      // what the frame is drawn into (multisampled)
  Buffers resolved_;  // one sample per pixel: presented and read back
  // With FXAA: the frame textures not attached to draw_, the next one first.
  std::array<unsigned, kFrameTextures - 1> otherColors_{};
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool fxaa_ = false;
  bool resolvedStale_ = false;  // with FXAA: a frame drawn since the resolved buffer was smoothed
  unsigned drawnColor_ = 0;     // with FXAA: the texture of the last frame drawn
  ShaderProgram fxaaProgram_;
  unsigned emptyVao_ = 0;
};

}  // namespace app::desktop
