/*
 * Walks the object tree once per Collect and appends coloured, textured quads and triangles to a
 * draw list. Visit goes parent first, carrying a Branch by value that holds the sorting order,
 * opacity, clip and mapping; StartCanvas sets it up where a canvas begins, and the Add methods
 * turn graphics into vertices in reference pixels. A null sprite stands for the font atlas, whose
 * white block serves plain rectangles. The output pointer is valid only during Collect, so the Add
 * methods must not run outside it.
 */
#include "app/desktop/ui_collector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace app::desktop {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

constexpr float kPressedShade = 0.72f;
constexpr float kDisabledShade = 0.78f;
constexpr float kDisabledAlpha = 0.5f;
constexpr float kTextShadowAlpha = 0.9f;
constexpr Color kTrack{0.12f, 0.12f, 0.16f, 0.85f};
constexpr Color kTrackFill{0.25f, 0.78f, 0.42f, 1};
constexpr Color kHandle{0.96f, 0.96f, 0.96f, 1};
// Reference pixels per canvas unit of a world-space canvas, whatever its distance.
constexpr float kWorldCanvasMinScale = 0.5f;
constexpr float kWorldCanvasMaxScale = 1.5f;
constexpr float kWorldCanvasDepthBias = 0.6f;  // world units

// The depth the scene's projection gives a point `distance` in front of the camera (−1 near … 1 far).
float DepthOf(const engine::Camera& camera, float distance) {
  const float n = camera.nearClipPlane, f = camera.farClipPlane;
  // An empty or inverted clip range would divide by zero or flip the result, so it counts as the
  // near plane.
  if (f <= n) return -1;
  // With near 1 and far 3, a distance of 2 gives 0 in the orthographic case but 2 - 1.5 = 0.5 in
  // perspective, where depth is not linear. The caller keeps the distance at or beyond the near
  // plane.
  const float z = camera.orthographic ? 2 * (distance - n) / (f - n) - 1
                                      : (f + n) / (f - n) - 2 * f * n / ((f - n) * distance);
  return std::clamp(z, -1.0f, 1.0f);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const Vec2 lo{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)};
  const Vec2 hi{std::min(a.max().x, b.max().x), std::min(a.max().y, b.max().y)};
  // Rectangles that do not overlap give a size of zero, never a negative one.
  return {lo, Vec2{std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
}

Rect MapRect(const Rect& r, Vec2 origin, float scale) { return {origin + r.min * scale, r.size * scale}; }

UiVertex Corner(Vec2 p, Vec2 uv, Color c) { return {p, uv, c}; }

// A graphic's colour as its control shows it.
Color ControlTint(const engine::GameObject& object, Color color) {
  // Only a control on the same object counts; a graphic on a child object keeps its own colour.
  // Not being interactable wins over being pressed.
  const engine::Selectable* control = object.GetComponent<engine::Selectable>();
  if (control == nullptr || !control->enabled()) return color;
  if (!control->IsInteractable()) {
    return {color.r * kDisabledShade, color.g * kDisabledShade, color.b * kDisabledShade,
            color.a * kDisabledAlpha};
  }
  if (control->pressed())
    return {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade, color.a};
  return color;
}

}  // namespace

void UiCollector::Collect(std::span<engine::GameObject* const> roots, const engine::Camera* camera,
                          UiDrawList& out) {
  out.Clear();
  out_ = &out;
  camera_ = camera;
  viewports_.clear();
  for (const engine::GameObject* root : roots) Visit(*root, engine::ScreenFrame(), Branch{});
  // Sorting waits for the whole walk, because a canvas met late may have a lower order than one
  // already collected.
  out.SortBatches();
  out_ = nullptr;
}

// False means that neither this object nor anything below it is drawn. The branch passed in is
// Visit's own copy, so changes made here reach the object and its descendants but not its
// siblings.
bool UiCollector::StartCanvas(const engine::GameObject& object, const engine::UiFrame& parentFrame,
                              Branch& branch) const {
  const engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
  if (canvas == nullptr) return true;
  if (!canvas->enabled()) return false;
  // A nested canvas may change the order but keeps the mapping and depth of the canvas around it.
  if (parentFrame.inCanvas) {
    if (canvas->overrideSorting) branch.order = canvas->sortingOrder;
    return true;
  }
  // Final for a screen canvas. A world-space one replaces it below with half the smallest int plus
  // its own order; starting from half leaves room for negative sorting orders without overflow.
  branch.order = canvas->sortingOrder;
  if (!canvas->isWorldSpace()) return true;
  // A world-space canvas faces the camera at its object's position: one canvas unit is the object's
  // scale in world units, seen at its depth.
  if (camera_ == nullptr) return false;
  const engine::Vec3 screen = camera_->WorldToScreenPoint(object.transform().position());
  // A point at or behind the near plane has no usable projection, and the division by its depth
  // further down needs a positive value.
  if (screen.z <= camera_->nearClipPlane) return false;
  const Vec2 toReference{engine::kReferenceWidth / camera_->pixelWidth(),
                         engine::kReferenceHeight / camera_->pixelHeight()};
  // Reference pixels covered by one world unit at distance 1. With a 90 degree field of view and a
  // height of 1920 this is 960, so an object scale of 0.01 seen from 10 units away gives 0.96
  // pixels per canvas unit; from 5 units it would give 1.92 and is held to 1.5.
  const float focal =
      engine::kReferenceHeight * 0.5f / std::tan(camera_->fieldOfView * engine::kDegToRad * 0.5f);
  const float unit = std::abs(object.transform().lossyScale().y);
  branch.map.origin = {screen.x * toReference.x, screen.y * toReference.y};
  const float scale = camera_->orthographic
                          ? unit * engine::kReferenceHeight * 0.5f / camera_->orthographicSize
                          : unit * focal / screen.z;
  // Readable however near or far the camera is: a popup the camera rides past does not fill the screen.
  branch.map.scale = std::clamp(scale, kWorldCanvasMinScale, kWorldCanvasMaxScale);
  branch.worldSpace = true;
  // Tested a little nearer than it stands, so the popup shows over the enemy it rises from.
  branch.depth = DepthOf(*camera_, std::max(screen.z - kWorldCanvasDepthBias, camera_->nearClipPlane));
  // World-space canvases sit under every screen canvas, as they are part of the scene.
  branch.order = std::numeric_limits<int>::min() / 2 + canvas->sortingOrder;
  return true;
}

void UiCollector::Visit(const engine::GameObject& object, const engine::UiFrame& parentFrame, Branch branch) {
  if (!object.activeInHierarchy()) return;
  const engine::UiFrame frame = engine::ChildFrame(parentFrame, object);
  // Read before StartCanvas can set the flag. Together with the test at the end it picks out just
  // the object whose canvas opened the world-space branch.
  const bool startsWorldCanvas = !branch.worldSpace;
  if (!StartCanvas(object, parentFrame, branch)) return;
  // Everything this subtree adds comes after this index, which is how the depth is applied at the
  // end.
  const std::size_t firstVertex = out_->vertices().size();

  // Objects outside a canvas add nothing themselves, but their children are still visited, since a
  // canvas may sit deeper.
  if (frame.inCanvas) {
    const Rect screen = frame.ScreenRect();
    const Rect rect = MapRect(screen, branch.map.origin, branch.map.scale);
    // Opacity and viewports are gathered in a pass of their own before anything is drawn, so a
    // CanvasGroup fades an Image on the same object even when it comes later among the components.
    for (const auto& component : object.components()) {
      const engine::Component* c = component.get();
      if (!c->enabled()) continue;
      if (auto* group = dynamic_cast<const engine::CanvasGroup*>(c))
        branch.alpha *= engine::Clamp01(group->alpha);
      if (auto* scroll = dynamic_cast<const engine::ScrollRect*>(c)) {
        const engine::RectTransform* viewport = scroll->viewport.Get();
        // Without a separate viewport the scroll view clips to its own rectangle.
        if (viewport == nullptr || &viewport->gameObject() == &object) {
          viewports_.push_back(&object);
        } else {
          // The viewport is only noted here and takes effect when the walk reaches it, so it has
          // to be visited after the scroll view, as a descendant is.
          viewports_.push_back(&viewport->gameObject());
        }
      }
    }
    if (std::find(viewports_.begin(), viewports_.end(), &object) != viewports_.end()) {
      // Nested viewports intersect, so an inner one can never show more than the outer one allows.
      // This comes before the drawing, so the viewport's own graphics are clipped as well.
      branch.clip.rect = branch.clip.active ? Intersect(branch.clip.rect, rect) : rect;
      branch.clip.active = true;
    }
    if (!branch.clip.active || !branch.clip.rect.empty()) {
      for (const auto& component : object.components()) {
        const engine::Component* c = component.get();
        if (!c->enabled()) continue;
        auto* graphic = dynamic_cast<const engine::Graphic*>(c);
        if (graphic == nullptr) continue;
        Color color = ControlTint(object, graphic->color);
        color.a *= branch.alpha;
        if (color.a <= 0.001f) continue;
        // Text and Image are tested first because they are graphics too; whatever other graphic
        // remains is drawn as a plain coloured rectangle.
        if (auto* text = dynamic_cast<const engine::Text*>(c)) {
          AddText(*text, rect, color, branch);
        } else if (auto* image = dynamic_cast<const engine::Image*>(c)) {
          AddImage(*image, rect, color, branch);
        } else {
          AddRect(rect, color, branch);
        }
      }
      if (object.childCount() == 0) AddControlLook(object, rect, branch);
    }
  }
  for (const engine::GameObject* child : object.children()) Visit(*child, frame, branch);
  // Done once for the whole subtree, after the children have added their vertices, so a popup has
  // a single depth throughout.
  if (startsWorldCanvas && branch.worldSpace) out_->SetDepth(firstVertex, branch.depth);
}

void UiCollector::AddRect(const Rect& rect, Color color, const Branch& branch) {
  // All four corners share one texture coordinate inside the white block, so the vertex colour
  // alone decides what is seen.
  const Vec2 w = font_.whiteUv();
  const UiVertex quad[4] = {Corner(rect.min, w, color), Corner({rect.max().x, rect.min.y}, w, color),
                            Corner(rect.max(), w, color), Corner({rect.min.x, rect.max().y}, w, color)};
  out_->AddQuad(nullptr, branch.clip, branch.order, quad);
}

void UiCollector::AddControlLook(const engine::GameObject& object, const Rect& rect, const Branch& branch) {
  if (rect.empty()) return;
  const auto shade = [&](Color c) {
    c = ControlTint(object, c);
    c.a *= branch.alpha;
    return c;
  };
  // The handle: as tall as the bar, its width the bar's height (a slider) or its size (a scroll bar).
  const auto* slider = object.GetComponent<engine::Slider>();
  const auto* bar = object.GetComponent<engine::Scrollbar>();
  float share = 0, handleWidth = rect.height();
  if (slider != nullptr && slider->enabled()) {
    share = slider->normalizedValue();
  } else if (bar != nullptr && bar->enabled()) {
    share = bar->value();
    // The handle keeps at least a twentieth of the bar's width, so it stays visible however long
    // the content is.
    handleWidth = rect.width() * std::max(bar->size(), 0.05f);
  } else {
    return;
  }
  // A bar taller than it is wide would otherwise get a handle wider than itself and a negative
  // travel.
  handleWidth = std::min(handleWidth, rect.width());
  // The handle travels only the width it does not fill. On a slider 200 wide and 20 high, a value
  // of 0.25 puts it 180 * 0.25 = 45 from the left, and the coloured part ends under its middle, at
  // 55.
  const float handleX = rect.min.x + (rect.width() - handleWidth) * share;
  AddRect(rect, shade(kTrack), branch);
  if (slider != nullptr) {
    AddRect(Rect{rect.min, {handleX - rect.min.x + handleWidth * 0.5f, rect.height()}}, shade(kTrackFill),
            branch);
  }
  AddRect(Rect{{handleX, rect.min.y}, {handleWidth, rect.height()}}, shade(kHandle), branch);
}

void UiCollector::AddImage(const engine::Image& image, const Rect& rect, Color color, const Branch& branch) {
  // Also protects the radial fill, which divides by the rectangle's width and height.
  if (rect.empty()) return;
  const engine::Sprite* sprite = image.sprite.get();
  const float fill = image.filled ? image.fillAmount() : 1.0f;
  if (fill <= 0) return;
  // A radial image that is completely full needs no fan and takes the ordinary quad below.
  if (image.filled && fill < 1 && image.fillMethod != engine::FillMethod::Horizontal &&
      image.fillMethod != engine::FillMethod::Vertical) {
    AddRadialFill(image, rect, color, branch);
    return;
  }
  // Texture corners: the sprite's whole picture, or the atlas's white block.
  Vec2 uv0{0, 0}, uv1{1, 1};
  if (sprite == nullptr) uv0 = uv1 = font_.whiteUv();
  Vec2 lo = rect.min, hi = rect.max();
  if (fill < 1) {
    // Origin 1 fills from the right or the top; other values fill from the left or the bottom.
    const bool fromEnd = image.fillOrigin == 1;
    if (image.fillMethod == engine::FillMethod::Horizontal) {
      const float w = rect.width() * fill;
      // Texture coordinates are cut by the same share as the rectangle, so the picture is
      // uncovered rather than squeezed. At a fill of 0.25 from the right, a width of 200 leaves
      // the last 50 and the texture starts at 0.75.
      const float uw = (uv1.x - uv0.x) * fill;
      if (fromEnd) {
        lo.x = hi.x - w;
        uv0.x = uv1.x - uw;
      } else {
        hi.x = lo.x + w;
        uv1.x = uv0.x + uw;
      }
    } else {
      const float h = rect.height() * fill;
      const float uh = (uv1.y - uv0.y) * fill;
      if (fromEnd) {
        lo.y = hi.y - h;
        uv0.y = uv1.y - uh;
      } else {
        hi.y = lo.y + h;
        uv1.y = uv0.y + uh;
      }
    }
  }
  const UiVertex quad[4] = {Corner(lo, uv0, color), Corner({hi.x, lo.y}, {uv1.x, uv0.y}, color),
                            Corner(hi, uv1, color), Corner({lo.x, hi.y}, {uv0.x, uv1.y}, color)};
  out_->AddQuad(sprite, branch.clip, branch.order, quad);
}

void UiCollector::AddRadialFill(const engine::Image& image, const Rect& rect, Color color,
                                const Branch& branch) {
  // A fan from the centre (a corner for Radial90, the bottom edge's middle for Radial180), sweeping
  // clockwise from the origin side; its edge follows the rectangle, broken at the corners.
  Vec2 centre = rect.center();
  // Angles run counter-clockwise from the right, so origins 0 to 3 start at the bottom, right, top
  // and left. The two partial methods below replace the start and ignore the origin.
  float start =
      -engine::kPi * 0.5f + engine::kPi * 0.5f * static_cast<float>(std::clamp(image.fillOrigin, 0, 3));
  float sweep = 2 * engine::kPi;
  if (image.fillMethod == engine::FillMethod::Radial180) {
    centre = {rect.center().x, rect.min.y};
    start = engine::kPi;
    sweep = engine::kPi;
  } else if (image.fillMethod == engine::FillMethod::Radial90) {
    centre = rect.min;
    start = engine::kPi * 0.5f;
    sweep = engine::kPi * 0.5f;
  }
  sweep *= image.fillAmount();

  // Finds where a ray from the centre leaves the rectangle: the nearer of the vertical and the
  // horizontal side it heads for.
  const auto boundary = [&](float angle) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    float t = std::numeric_limits<float>::max();
    // Skipping tiny components avoids more than a division by zero. A fan centred on an edge sends
    // its first ray along that edge, where rounding can leave a minute component pointing
    // outwards; using it would give a distance of 0 and collapse the ray.
    if (std::abs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? rect.max().x : rect.min.x) - centre.x) / d.x);
    if (std::abs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? rect.max().y : rect.min.y) - centre.y) / d.y);
    return centre + d * t;
  };
  // Clockwise offsets from the start of every corner inside the sweep.
  std::array<float, 6> stops{};
  // Six places are enough: the start, up to four corners and the end.
  std::size_t n = 0;
  stops[n++] = 0;
  const Vec2 corners[4] = {rect.min, {rect.max().x, rect.min.y}, rect.max(), {rect.min.x, rect.max().y}};
  for (const Vec2& corner : corners) {
    const Vec2 d = corner - centre;
    // The corner that is itself the centre, as in Radial90, has no direction.
    if (d.Length() < 1e-3f) continue;
    // Brings the offset into one full turn. For a square starting at the top, the upper right
    // corner lies at 90 - 45 = 45 degrees and the upper left at 90 - 135 = -45, which becomes 315.
    // A quarter fill sweeps 90 degrees, so it takes only the first and makes two triangles.
    float offset = std::fmod(start - std::atan2(d.y, d.x), 2 * engine::kPi);
    if (offset < 0) offset += 2 * engine::kPi;
    // Corners on the start or end ray are left out, as those stops are already there and would
    // give triangles without area.
    if (offset > 1e-4f && offset < sweep) stops[n++] = offset;
  }
  stops[n++] = sweep;
  // At most six stops: an insertion sort.
  for (std::size_t i = 1; i < n; ++i) {
    for (std::size_t j = i; j > 0 && stops[j - 1] > stops[j]; --j) std::swap(stops[j - 1], stops[j]);
  }

  const engine::Sprite* sprite = image.sprite.get();
  const auto uvOf = [&](Vec2 p) {
    if (sprite == nullptr) return font_.whiteUv();
    // The coordinate follows the point's place in the full rectangle, so the picture stays still
    // while the fan uncovers it.
    return Vec2{(p.x - rect.min.x) / rect.width(), (p.y - rect.min.y) / rect.height()};
  };
  const UiVertex c = Corner(centre, uvOf(centre), color);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec2 a = boundary(start - stops[i]);
    const Vec2 b = boundary(start - stops[i + 1]);
    // The stops run clockwise, so b goes before a to give the triangle the same counter-clockwise
    // winding as the quads.
    out_->AddTriangle(sprite, branch.clip, branch.order, c, Corner(b, uvOf(b), color),
                      Corner(a, uvOf(a), color));
  }
}

void UiCollector::AddText(const engine::Text& text, const Rect& rect, Color color, const Branch& branch) {
  if (text.text.empty()) return;
  // Layout appends, so the previous text's glyphs must go first; clearing keeps the memory for
  // reuse.
  glyphs_.clear();
  // The rectangle is already in reference pixels, so the font size needs the canvas scale to match
  // it.
  layout_.Layout(font_, text.text, static_cast<float>(text.fontSize) * branch.map.scale, rect, text.alignment,
                 glyphs_);
  // Light text gets a thin dark outline and a drop shadow, so it reads on a bright sky or snow as
  // well as on a dark panel.
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  if (luminance > 0.45f) {
    // A size of 40 at scale 1 gives a drop of 2.8 and an outline of 1.68; below a size of about 29
    // the minimum of 2 applies.
    const float drop = std::max(2.0f, static_cast<float>(text.fontSize) * branch.map.scale * 0.07f);
    const float edge = drop * 0.6f;
    // The shadow's opacity follows the text's, so both fade together.
    const Color shadow{0.02f, 0.03f, 0.06f, color.a * kTextShadowAlpha};
    for (const Vec2 offset :
         {Vec2{drop, -drop}, Vec2{edge, 0}, Vec2{-edge, 0}, Vec2{0, edge}, Vec2{0, -edge}})
      AddGlyphs(offset, shadow, branch);
  }
  // The text itself comes last, over its five dark copies; all six use the glyphs laid out once
  // above, differing only in offset and colour.
  AddGlyphs(Vec2{0, 0}, color, branch);
}

void UiCollector::AddGlyphs(Vec2 offset, Color color, const Branch& branch) {
  for (const GlyphQuad& g : glyphs_) {
    const Vec2 lo = g.rect.min + offset, hi = g.rect.max() + offset;
    const UiVertex quad[4] = {Corner(lo, g.uvMin, color), Corner({hi.x, lo.y}, {g.uvMax.x, g.uvMin.y}, color),
                              Corner(hi, g.uvMax, color),
                              Corner({lo.x, hi.y}, {g.uvMin.x, g.uvMax.y}, color)};
    out_->AddQuad(nullptr, branch.clip, branch.order, quad);
  }
}

}  // namespace app::desktop
