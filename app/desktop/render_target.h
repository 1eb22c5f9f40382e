#pragma once
// The frame is drawn off screen, into a multisampled colour and depth buffer the size of the window's
// drawable area (4 samples where the driver offers them), then resolved into a plain colour buffer:
// edges come out smooth, and a screenshot reads the resolved pixels whatever the window system does
// with a window's hidden or off-screen pixels. The resolved frame is what the window shows.
#include <cstdint>
#include <vector>

namespace app::desktop {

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
  void Resolve() const;
  // Copies the resolved frame into the window's back buffer.
  void PresentToWindow() const;
  // The resolved frame's pixels, RGBA, top row first (as image files store them).
  void ReadPixels(std::vector<std::uint8_t>& rgba) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  struct Buffers {
    unsigned framebuffer = 0, color = 0, depth = 0;
  };
  bool Create(Buffers& b, int width, int height, int samples, bool withDepth);
  static void Release(Buffers& b);
  void Release();

  Buffers draw_;      // what the frame is drawn into (multisampled)
  Buffers resolved_;  // one sample per pixel: presented and read back
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
};

}  // namespace app::desktop
