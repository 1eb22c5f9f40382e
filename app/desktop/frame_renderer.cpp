/*
 * Draws the world into an off-screen target and hands the result on for showing. Create finds and
 * bakes the font, starts the scene and UI renderers and gives the target a first size. Render
 * collects the scene, then the UI using the scene's camera, and draws both inside the letterbox.
 * ShowWith passes the finished texture to the present thread and moves on to another.
 */
#include "app/desktop/frame_renderer.h"

#include <epoxy/gl.h>

#include <limits>

#include "engine/core/world.h"

#include "app/desktop/look.h"
#include "app/desktop/present_thread.h"
#include "app/fonts/font_coverage.h"

namespace app::desktop {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

// Members are initialised in the order they are declared, so font_ has to be declared ahead of
// uiCollector_, which is built from it.
FrameRenderer::FrameRenderer(FontAtlas font, const std::filesystem::path& contentDir)
    : font_(std::move(font)), uiCollector_(font_), uiRenderer_(contentDir) {}

std::unique_ptr<FrameRenderer> FrameRenderer::Create(const std::filesystem::path& contentDir,
                                                     std::string& error) {
  const std::filesystem::path fontFile = FindGameFont(contentDir);
  if (fontFile.empty()) {
    error =
        "no font: put DejaVuSans.ttf in " + (contentDir / "fonts").string() + " or install fonts-dejavu-core";
    return nullptr;
  }
  const std::optional<std::vector<unsigned char>> bytes = ReadFile(fontFile);
  if (!bytes) {
    error = "could not read the font " + fontFile.string();
    return nullptr;
  }
  std::string fontError;
  // The content's own texts are scanned so that characters beyond Latin-1 get baked too.
  std::optional<FontAtlas> font = FontAtlas::Bake(
      *bytes, fontError, fonts::CodepointsBeyondLatin1(fonts::CollectContentTexts(contentDir)));
  if (!font) {
    error = fontFile.string() + ": " + fontError;
    return nullptr;
  }
  std::unique_ptr<FrameRenderer> renderer(new FrameRenderer(std::move(*font), contentDir));
  if (!renderer->sceneRenderer_.Init(contentDir, error) ||
      !renderer->uiRenderer_.Init(renderer->font_, error))
    return nullptr;
  // Gives the target and box_ a valid state before the caller has set any size.
  if (!renderer->SetOutputSize(static_cast<int>(engine::kReferenceWidth / 2),
                               static_cast<int>(engine::kReferenceHeight / 2))) {
    error = "the driver refused an off-screen frame buffer";
    return nullptr;
  }
  return renderer;
}

bool FrameRenderer::SetOutputSize(int width, int height) {
  if (!target_.Resize(width, height)) return false;
  // Worked out from the target's own size, and only after a successful resize, so box_ keeps its
  // old value when Resize fails.
  box_ = engine::Letterbox({static_cast<float>(target_.width()), static_cast<float>(target_.height())});
  return true;
}

static_assert(RenderTarget::kFrameTextures >= PresentThread::kFrameTextures,
              "the frames on their way to the window each keep their texture");

void FrameRenderer::ShowWith(PresentThread& presenter) {
  // The order matters: the finished texture is handed over, drawing switches to another one, and
  // the wait makes sure the presenter has finished reading that one before it is drawn over.
  presenter.Show(target_.frameTexture(), target_.width(), target_.height());
  target_.UseOtherFrameTexture();
  presenter.WaitUntilRead(target_.frameTexture());
}

void FrameRenderer::Render(const engine::World& world) {
  const Clock::time_point start = Clock::now();
  world.Roots(roots_);
  sceneCollector_.Collect(world, roots_, scene_);
  uiCollector_.Collect(roots_, sceneCollector_.camera(), ui_);
  const Clock::time_point collected = Clock::now();

  sceneRenderer_.DrawShadows(scene_);
  target_.Bind();
  // A clear obeys the scissor box and the depth mask. Left as an earlier pass may have set them,
  // they could keep old colour or depth in parts of the target.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, target_.width(), target_.height());
  glClearColor(Palette::kLetterbox.r, Palette::kLetterbox.g, Palette::kLetterbox.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const PixelRect screen = Viewport(box_);
  glViewport(screen.x, screen.y, screen.width, screen.height);
  sceneRenderer_.Draw(scene_);
  // The lowest int stands for no meshes over the UI. With an order of 5, canvases up to 5 are
  // drawn, then the meshes, then canvases from 6 on.
  if (scene_.overUiOrder != std::numeric_limits<int>::min()) {
    // Meshes of a screen canvas lie over its UI and under the canvases sorted above it.
    uiRenderer_.Draw(ui_, box_, std::numeric_limits<int>::min(), scene_.overUiOrder);
    sceneRenderer_.DrawOverUi(scene_);
    // Nothing can sort above the highest int, and adding 1 to it would overflow.
    if (scene_.overUiOrder < std::numeric_limits<int>::max())
      uiRenderer_.Draw(ui_, box_, scene_.overUiOrder + 1, std::numeric_limits<int>::max());
  } else {
    uiRenderer_.Draw(ui_, box_);
  }
  target_.Resolve();
  const Clock::time_point drawn = Clock::now();

  stats_.collectSeconds = Seconds(collected - start);
  // The time spent issuing GL calls; a GPU may still be working on them when the clock is read.
  stats_.drawSeconds = Seconds(drawn - collected);
  stats_.meshes = scene_.meshCount();
  stats_.culled = scene_.culled;
  stats_.uiBatches = ui_.batches().size();
  stats_.uiVertices = ui_.vertices().size();
  stats_.effectVertices = scene_.effects.size() + scene_.glowEffects.size();
  stats_.triangles = sceneRenderer_.TakeTriangleCount();
}

}  // namespace app::desktop
