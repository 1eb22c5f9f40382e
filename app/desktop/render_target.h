#pragma once
// The frame is drawn off screen, into a colour and depth buffer the size of the window's drawable
// area, then copied to the window. Reading a screenshot back from it works whatever the window system
// does with a window's hidden or off-screen pixels.
#include <cstdint>
#include <vector>

namespace app::desktop {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers when the size changed; false when the driver refuses them.
  bool Resize(int width, int height);
  void Bind() const;
  // Copies the frame into the window's back buffer.
  void PresentToWindow() const;
  // The frame's pixels, RGBA, top row first (as image files store them).
  void ReadPixels(std::vector<std::uint8_t>& rgba) const;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace app::desktop
