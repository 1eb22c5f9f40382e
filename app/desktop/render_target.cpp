/*
 * Draws frames offscreen, then hands them to the window or to memory. Resize picks one of three
 * modes: a multisampled target, a single-sample texture smoothed by the FXAA program, or a plain
 * single-sample target. A frame is drawn after Bind and ended with Resolve, which must come before
 * PresentToWindow or ReadPixels. Without FXAA both of these read resolved_; with it they smooth
 * drawnColor_, and ReadPixels keeps its result in resolved_ until the next Resolve. The GL context
 * must be current throughout.
 */
#include "app/desktop/render_target.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <epoxy/gl.h>

#include "app/desktop/shader_sources.h"

namespace app::desktop {

// Looks for substrings because drivers put further details around the name. When no name is
// reported the answer is false.
bool IsSoftwareRenderer() {
  const GLubyte* name = glGetString(GL_RENDERER);
  const std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (renderer.find(software) != std::string::npos) return true;
  }
  return false;
}

RenderTarget::~RenderTarget() {
  Release();
  // Release leaves this alone because Resize calls it too, while PrepareFxaa makes the vertex
  // array just once, together with the program.
  if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
}

void RenderTarget::Release(Buffers& b) {
  if (b.framebuffer != 0) glDeleteFramebuffers(1, &b.framebuffer);
  if (b.color != 0 && b.colorIsTexture) glDeleteTextures(1, &b.color);
  if (b.color != 0 && !b.colorIsTexture) glDeleteRenderbuffers(1, &b.color);
  if (b.depth != 0) glDeleteRenderbuffers(1, &b.depth);
  // Clearing the names makes a second Release do nothing and lets Create fill the same Buffers
  // again.
  b = {};
}

void RenderTarget::Release() {
  for (unsigned& color : otherColors_) {
    if (color != 0) glDeleteTextures(1, &color);
    color = 0;
  }
  Release(draw_);
  Release(resolved_);
  width_ = height_ = samples_ = 0;
  drawnColor_ = 0;
  resolvedStale_ = false;
}

unsigned RenderTarget::MakeColorTexture(int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; with this single level the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

bool RenderTarget::Create(Buffers& b, int width, int height, int samples, bool withDepth, bool colorTexture) {
  b.colorIsTexture = colorTexture;
  if (colorTexture) {
    b.color = MakeColorTexture(width, height);
  } else {
    glGenRenderbuffers(1, &b.color);
    glBindRenderbuffer(GL_RENDERBUFFER, b.color);
    // Zero samples gives an ordinary buffer. The depth buffer below gets the same count, since a
    // framebuffer with mixed counts is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  }
  if (withDepth) {
    glGenRenderbuffers(1, &b.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  }
  glGenFramebuffers(1, &b.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
  if (colorTexture) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
  } else {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.color);
  }
  if (withDepth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A failed attempt leaves b empty, so Resize can try again with simpler settings.
  if (!complete) Release(b);
  return complete;
}

bool RenderTarget::Resize(int width, int height) {
  // A size of zero would make the framebuffer incomplete; 0 × 720 becomes 1 × 720.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (draw_.framebuffer != 0 && width == width_ && height == height_) return true;
  Release();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int samples = IsSoftwareRenderer() ? 0 : std::min(kWantedSamples, static_cast<int>(maxSamples));
  if (samples > 1 && !Create(draw_, width, height, samples, true)) samples = 0;
  fxaa_ = false;
  if (samples <= 1) {
    samples = 0;
    // FXAA samples the frame in a shader, so the colour must be a texture here. If the program or
    // the target fails, the plain renderbuffer below is the last resort.
    fxaa_ = PrepareFxaa() && Create(draw_, width, height, 0, true, true);
    if (fxaa_) {
      for (unsigned& color : otherColors_) color = MakeColorTexture(width, height);
    }
    if (!fxaa_ && !Create(draw_, width, height, 0, true)) return false;
  }
  if (!Create(resolved_, width, height, 0, false)) {
    // Also resets draw_, so the next Resize with this size starts afresh instead of returning
    // early.
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = std::max(samples, 1);
  return true;
}

void RenderTarget::UseOtherFrameTexture() {
  if (!fxaa_) return;
  // Rotates the textures: with A drawn and B, C waiting, B is drawn next and C, A wait.
  // drawnColor_ still names A, so the finished frame can be presented after the switch.
  const unsigned drawn = draw_.color;
  draw_.color = otherColors_.front();
  std::copy(otherColors_.begin() + 1, otherColors_.end(), otherColors_.begin());
  otherColors_.back() = drawn;
  glBindFramebuffer(GL_FRAMEBUFFER, draw_.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, draw_.color, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, draw_.framebuffer); }

bool RenderTarget::PrepareFxaa() {
  if (fxaaProgram_.id() != 0) return true;
  std::string error;
  if (!fxaaProgram_.Build("fxaa", shaders::kOverlayVertex, shaders::kFxaaFragment, error)) return false;
  // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

void RenderTarget::SmoothInto(unsigned framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // These tests would clip or mix the full-frame triangle. They stay off afterwards, so later
  // drawing must enable what it needs.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glViewport(0, 0, width_, height_);
  fxaaProgram_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, drawnColor_);
  glUniform1i(fxaaProgram_.Uniform("uFrame"), 0);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::Resolve() {
  if (fxaa_) {
    // Only notes which texture holds the frame. Smoothing into resolved_ waits for ReadPixels, so
    // a frame that is merely shown is smoothed once.
    resolvedStale_ = true;
    drawnColor_ = draw_.color;
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer);
  // The scissor box clips a blit's writes as well.
  glDisable(GL_SCISSOR_TEST);
  // Same size on both sides: the blit averages the samples; nothing is stretched.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::PresentToWindow() {
  if (fxaa_) {
    SmoothInto(0);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::ReadPixels(std::vector<std::uint8_t>& rgba) {
  // Further reads of the same frame reuse the smoothed copy.
  if (fxaa_ && resolvedStale_) {
    SmoothInto(resolved_.framebuffer);
    resolvedStale_ = false;
  }
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  rgba.resize(row * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // OpenGL's first row is the bottom one.
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from both ends inward; with 5 rows, 0 trades with 4 and 1 with 3, and row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* top = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* bottom = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
}

}  // namespace app::desktop
