/*
 * Streams a draw list's vertices into one GL buffer and issues a draw call for each batch that is
 * in range and not clipped away. Init must succeed before Draw, and the GL context must be current
 * for both and for the destructor. Draw may run several times on one list with different order
 * ranges; each call uploads the whole array again.
 */
#include "app/desktop/ui_renderer.h"

#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>

#include "app/desktop/shader_sources.h"

namespace app::desktop {
namespace {

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer takes its pointer argument as a
// byte offset into that buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

unsigned UploadAtlas(const FontAtlas& font) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Atlas rows are tightly packed single bytes, while GL by default expects each row to start on a
  // four-byte boundary.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               font.pixels().data());
  // Coverage becomes alpha of white, so the shader tints text and plain quads alike.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // This filter reads the mip levels generated below; without them the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

}  // namespace

UiRenderer::~UiRenderer() {
  // Names stay 0 until Init creates them, so destruction after a failed or skipped Init deletes
  // nothing here.
  if (atlas_ != 0) glDeleteTextures(1, &atlas_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

bool UiRenderer::Init(const FontAtlas& font, std::string& error) {
  if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
  textureUniform_ = program_.Uniform("uTexture");
  referenceUniform_ = program_.Uniform("uReferenceSize");
  atlas_ = UploadAtlas(font);
  glGenVertexArrays(1, &vao_);
  // Bound before the attribute calls, so that it records the layout and the buffer each attribute
  // reads; Draw then needs only to bind it.
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, depth)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Draw(const UiDrawList& list, const engine::Letterbox& box, int fromOrder, int toOrder) {
  if (list.batches().empty()) return;
  // Tested against the scene's depth, never written: a world-space canvas (a kill popup) hides behind
  // what stands in front of it; screen canvases lie at the near plane and always show.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that coverage accumulates: 0.5 over 0.5 gives 0.5 + 0.5 ×
  // 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform1i(textureUniform_, 0);
  glUniform2f(referenceUniform_, engine::kReferenceWidth, engine::kReferenceHeight);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The whole array goes up even for a narrow order range, because batch.first counts from its
  // start.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
               list.vertices().data(), GL_STREAM_DRAW);

  const PixelRect screen = Viewport(box);
  unsigned boundTexture = 0;
  bool scissor = false;
  for (const UiBatch& batch : list.batches()) {
    if (batch.order < fromOrder || batch.order > toOrder) continue;
    const unsigned texture = batch.sprite ? sprites_.Get(*batch.sprite) : atlas_;
    if (texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, texture);
      boundTexture = texture;
    }
    if (batch.clipped) {
      PixelRect r = ToPixels(box, batch.clip);
      // The scissor works in window pixels, so the clip is cut to the letterboxed screen: a clip
      // spanning x 0 to 300 on a screen spanning 50 to 450 leaves 50 to 300, a width of 250.
      const int x0 = std::max(r.x, screen.x), y0 = std::max(r.y, screen.y);
      const int x1 = std::min(r.x + r.width, screen.x + screen.width);
      const int y1 = std::min(r.y + r.height, screen.y + screen.height);
      // Nothing would show, and glScissor rejects negative sizes. A scissor left on from an
      // earlier batch does no harm, as the next drawn batch sets or disables it.
      if (x1 <= x0 || y1 <= y0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, y0, x1 - x0, y1 - y0);
      scissor = true;
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
  }
  // The last batch may have been clipped, and a scissor left on would also cut later draws and
  // clears.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace app::desktop
