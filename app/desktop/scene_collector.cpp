/*
 * Turns the active objects of a world into the flat lists of one FrameScene. Collect clears the
 * output and the previous lists, lets Visit sort components into those lists, settles camera,
 * light and environment, and only then runs the Add functions, which turn the gathered renderers
 * into mesh instances or effect triangles. The Add functions place and cull by the view and
 * planes_ that Collect derives from the camera, so it returns before them when there is none. The
 * gathered raw pointers stay in the members until the next Collect, so they must not be followed
 * once the world may have destroyed its objects.
 */
#include "app/desktop/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/desktop/look.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/media/environment.h"
#include "engine/media/light.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace app::desktop {
namespace {

using engine::Vec3;

constexpr float kShadowAlpha = 0.2f;        // a contact darkening under the sun's own shadow
constexpr float kTrailNearFade = 0.4f;      // metres from the camera where a trail is gone
constexpr float kTrailFadeLength = 1.6f;    // and over which it fades back in
constexpr float kSlowestTimeScale = 0.12f;  // the bullet's slow motion: the full grade
constexpr float kScreenMeshDepth = 4.0f;    // metres in front of the camera where UI meshes stand
constexpr float kContactHeight = 0.3f;      // a loaded mesh this low touches the ground: feet, bodies

PrimitiveMesh ToPrimitive(engine::MeshKind kind) {
  switch (kind) {
    case engine::MeshKind::Box:
      return PrimitiveMesh::Box;
    case engine::MeshKind::Sphere:
      return PrimitiveMesh::Sphere;
    case engine::MeshKind::Capsule:
      return PrimitiveMesh::Capsule;
    case engine::MeshKind::Cylinder:
      return PrimitiveMesh::Cylinder;
    case engine::MeshKind::Plane:
      return PrimitiveMesh::Plane;
  }
  // Reached only by a value outside the kinds listed above, which is then drawn as a box.
  return PrimitiveMesh::Box;
}

// Signs are ignored because a mirrored scale of -3 stretches a bounding sphere as far as 3 does.
float MaxAbs(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// A loaded mesh wins over the primitive kind. A primitive's enum value is itself its slot, so the
// slots FrameScene gives to loaded meshes must stay clear of the PrimitiveMesh values.
std::size_t SlotOf(const engine::MeshRenderer& renderer, FrameScene& out) {
  if (renderer.meshAsset) return out.SlotOf(renderer.meshAsset);
  return static_cast<std::size_t>(ToPrimitive(renderer.mesh));
}

// The six planes of the view (normals inward), from the rows of the view-projection matrix.
std::array<engine::Vec4, 6> FrustumPlanes(const engine::Mat4& m) {
  const auto row = [&](int r) { return engine::Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  const engine::Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const auto add = [](engine::Vec4 a, engine::Vec4 b, float s) {
    return engine::Vec4{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s};
  };
  // A point is in view when x, y and z in clip space each lie between -w and w. Written as w + x
  // >= 0, w - x >= 0 and so on, each condition is a sum or difference of matrix rows, which is a
  // plane in world coordinates.
  std::array<engine::Vec4, 6> planes = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
                                        add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
  for (engine::Vec4& p : planes) {
    // Dividing by the normal's length makes the plane's value a distance in world units, which
    // SphereVisible compares with a radius. A zero normal is left as it is to avoid a division by
    // zero.
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
  }
  return planes;
}

// Rejects a sphere once it lies wholly outside one plane: a centre 3 units outside with radius 2
// gives -3 < -2 and is culled, while radius 4 keeps it. Near a corner of the view an unseen sphere
// may still pass, so the test errs towards drawing.
bool SphereVisible(const std::array<engine::Vec4, 6>& planes, Vec3 c, float radius) {
  for (const engine::Vec4& p : planes) {
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
  }
  return true;
}

// Splits the quad along the diagonal from corner 0 to corner 2, as effects are drawn as plain
// triangles without indices. The corners must go round the edge in order, or the quad folds over
// itself.
void PushQuad(std::vector<EffectVertex>& out, const EffectVertex (&v)[4]) {
  out.push_back(v[0]);
  out.push_back(v[1]);
  out.push_back(v[2]);
  out.push_back(v[0]);
  out.push_back(v[2]);
  out.push_back(v[3]);
}

// The dark patch on the ground around `centre`, its corners marked -1…1 for the effect shader.
void PushGroundShadow(std::vector<EffectVertex>& out, Vec3 centre, float radius) {
  const engine::Color color{0, 0, 0, kShadowAlpha};
  const EffectVertex quad[4] = {{centre + Vec3{-radius, 0, -radius}, {-1, -1}, color},
                                {centre + Vec3{radius, 0, -radius}, {1, -1}, color},
                                {centre + Vec3{radius, 0, radius}, {1, 1}, color},
                                {centre + Vec3{-radius, 0, radius}, {-1, 1}, color}};
  PushQuad(out, quad);
}

}  // namespace

// Walks depth first. The canvas travels down as a parameter, so one found here applies to this
// object and its subtree but not to its siblings; an inactive object cuts off its whole subtree.
void SceneCollector::Visit(const engine::GameObject& object, const engine::Canvas* screenCanvas) {
  if (!object.activeInHierarchy()) return;
  if (!screenCanvas) {
    // The canvas is sought before the other components are sorted, so a mesh on the canvas object
    // itself counts as part of that UI whatever the component order. Below a screen canvas the
    // search is skipped, and the outermost one keeps setting the sorting order.
    for (const auto& component : object.components()) {
      if (component->destroyed() || kinds_.Of(*component) != ComponentKind::Canvas) continue;
      const auto& canvas = static_cast<const engine::Canvas&>(*component);
      // A disabled canvas hides everything beneath it, children included, and not just itself.
      if (!canvas.enabled()) return;
      // Under a world space canvas the pointer stays null, so its meshes are collected as ordinary
      // 3D ones.
      if (!canvas.isWorldSpace()) screenCanvas = &canvas;
      break;
    }
  }
  for (const auto& component : object.components()) {
    const engine::Component* c = component.get();
    if (!c->enabled() || c->destroyPending()) continue;
    // The static casts below rest on kinds_.Of naming the component's real type; a wrong kind
    // would make them undefined behaviour.
    switch (kinds_.Of(*c)) {
      case ComponentKind::Mesh: {
        const auto* mesh = static_cast<const engine::MeshRenderer*>(c);
        if (screenCanvas != nullptr) {
          screenMeshes_.push_back(mesh);
          // The scene carries a single order for all its screen meshes, so the highest wins:
          // canvases sorted at 1 and 5 give 5.
          screenMeshOrder_ = std::max(screenMeshOrder_, screenCanvas->sortingOrder);
        } else {
          meshes_.push_back(mesh);
        }
        break;
      }
      case ComponentKind::Particles:
        particles_.push_back(static_cast<const engine::ParticleSystem*>(c));
        break;
      case ComponentKind::Trail:
        trails_.push_back(static_cast<const engine::TrailRenderer*>(c));
        break;
      case ComponentKind::Light: {
        const auto* light = static_cast<const engine::Light*>(c);
        if (sun_ == nullptr && light->lightType == engine::LightType::Directional) sun_ = light;
        break;
      }
      case ComponentKind::Environment:
        if (environment_ == nullptr) environment_ = static_cast<const engine::Environment*>(c);
        break;
      case ComponentKind::Camera: {
        const auto* camera = static_cast<const engine::Camera*>(c);
        // The first camera found is kept until a main one turns up, and that one is then not
        // replaced.
        if (firstCamera_ == nullptr || (camera->isMain && !firstCamera_->isMain)) firstCamera_ = camera;
        break;
      }
      case ComponentKind::Canvas:
      case ComponentKind::Other:
        break;
    }
  }
  for (const engine::GameObject* child : object.children()) Visit(*child, screenCanvas);
}

void SceneCollector::Collect(const engine::World& world, std::span<engine::GameObject* const> roots,
                             FrameScene& out) {
  out.Clear();
  meshes_.clear();
  screenMeshes_.clear();
  particles_.clear();
  trails_.clear();
  sun_ = nullptr;
  environment_ = nullptr;
  firstCamera_ = nullptr;
  // The lowest int stands for "no screen mesh found"; a canvas order can only raise it.
  screenMeshOrder_ = std::numeric_limits<int>::min();
  for (const engine::GameObject* root : roots) Visit(*root, nullptr);
  out.overUiOrder = screenMeshOrder_;

  // The game's own choice of camera when this is the world it drives.
  const engine::Camera* camera = engine::World::Current() == &world ? engine::Camera::main() : nullptr;
  // Used for a world that is not the current one, and when the current one has no main camera.
  if (camera == nullptr) camera = firstCamera_;
  camera_ = camera;
  if (camera != nullptr) {
    ViewSetup& view = out.view;
    view.hasCamera = true;
    // The camera matrix is applied first, then the projection. As the product starts from world
    // coordinates, the planes taken from it below are in world space too.
    view.viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const engine::Transform& t = camera->transform();
    view.position = t.position();
    view.right = t.right();
    view.up = t.up();
    view.forward = t.forward();
    // Half the height of the view at distance 1: a field of 60 degrees gives about 0.577.
    view.tanHalfFovY = std::tan(camera->fieldOfView * engine::kDegToRad * 0.5f);
    view.aspect = camera->aspect();
    view.background = camera->backgroundColor;
    view.postProcessing = camera->postProcessing;
    planes_ = FrustumPlanes(view.viewProjection);
  }
  if (sun_ != nullptr) {
    // The light shines along its forward axis, so the way towards it is the opposite direction.
    out.light.towardLight = -sun_->transform().forward();
    const float i = sun_->intensity;
    out.light.color = {sun_->color.r * i, sun_->color.g * i, sun_->color.b * i};
  }
  if (environment_ != nullptr) {
    EnvironmentSetup& e = out.environment;
    const auto rgb = [](engine::Color c) { return Vec3{c.r, c.g, c.b}; };
    e.sky = rgb(environment_->skyColor);
    e.horizon = rgb(environment_->horizonColor);
    e.ground = rgb(environment_->groundColor);
    e.groundDetail = rgb(environment_->groundDetailColor);
    e.pattern = static_cast<int>(environment_->groundPattern);
    // A distance of zero or less set in the content is raised to 1 before it reaches the shaders.
    e.fogDistance = std::max(environment_->fogDistance, 1.0f);
    e.groundWidth = std::max(environment_->groundWidth, 0.0f);
  }
  const float scale = world.timeScale();
  // Maps a time scale from 1 down to 0.12 onto a grade from 0 to 1: 0.56 gives 0.44 / 0.88 = 0.5.
  // Slower still, down to a full stop, is clamped to 1.
  if (scale < 1) out.slowMotion = engine::Clamp01((1 - scale) / (1 - kSlowestTimeScale));
  // Without a camera planes_ may still hold an earlier frame's values, so nothing may be culled or
  // placed from here on.
  if (!out.view.hasCamera) return;

  for (const engine::MeshRenderer* mesh : meshes_) AddMesh(*mesh, out);
  for (const engine::MeshRenderer* mesh : screenMeshes_) AddScreenMesh(*mesh, out);
  // Ground patches go into the effects list before trails and particles. That list is blended in
  // order without depth writes, so the later ones are drawn over the patches.
  for (const engine::MeshRenderer* mesh : meshes_) {
    if (mesh->meshAsset) {
      AddContactShadow(*mesh, out);
    } else if (mesh->mesh == engine::MeshKind::Capsule) {
      AddShadow(*mesh, out);
    }
  }
  const double now = world.time().time;
  for (const engine::TrailRenderer* trail : trails_) AddTrail(*trail, now, out);
  for (const engine::ParticleSystem* system : particles_) AddParticles(*system, out);
}

void SceneCollector::AddMesh(const engine::MeshRenderer& renderer, FrameScene& out) {
  const engine::Transform& t = renderer.transform();
  const Vec3 position = t.position();
  const Vec3 scale = t.lossyScale();
  // The sphere is centred on the object's position and scaled by its largest axis, so the mesh's
  // rotation does not matter here.
  if (!SphereVisible(planes_, position, renderer.localRadius() * MaxAbs(scale))) {
    ++out.culled;
    return;
  }
  const SurfaceLook look =
      LookOf(renderer.gameObject(), renderer.sharedMaterial() != nullptr, renderer.color());
  MeshInstance instance;
  instance.model = engine::Mat4::TRS(position, t.rotation(), scale);
  instance.color = look.color;
  instance.emission = look.emission;
  // The material can raise the emission of the look but not lower it.
  if (const auto& material = renderer.sharedMaterial())
    instance.emission = std::max(instance.emission, material->emission);
  // A hit flashes the surface white, then fades back to its own look.
  if (const float flash = renderer.flashAmount(); flash > 0) {
    // The alpha is kept, so a flash does not make a see-through surface solid.
    instance.color = engine::Lerp(instance.color, engine::Color{1, 1, 1, instance.color.a}, flash);
    instance.emission = std::max(instance.emission, flash);
  }
  const std::size_t slot = SlotOf(renderer, out);
  // The threshold sits just under 1 so that rounding in a solid colour's alpha does not send it to
  // the transparent pass, which writes no depth.
  auto& lists = look.color.a < 0.999f ? out.transparent : out.opaque;
  lists[slot].push_back(instance);
}

void SceneCollector::AddScreenMesh(const engine::MeshRenderer& renderer, FrameScene& out) {
  const ViewSetup& view = out.view;
  const engine::Transform& t = renderer.transform();
  const engine::Vec2 centre = engine::ScreenRectOf(renderer.gameObject()).center();
  // At this depth the perspective of a small model is mild; one reference pixel is `metres` there.
  const float metres = 2 * kScreenMeshDepth * view.tanHalfFovY / engine::kReferenceHeight;
  // Distance from the middle of the screen, in metres at that depth. With a 90 degree field the
  // view is 2 * 4 * 1 = 8 metres high there, so an element a quarter of the reference height above
  // the middle stands 2 metres up.
  const float x = (centre.x - engine::kReferenceWidth * 0.5f) * metres;
  const float y = (centre.y - engine::kReferenceHeight * 0.5f) * metres;
  const Vec3 position = view.position + view.forward * kScreenMeshDepth + view.right * x + view.up * y;
  const SurfaceLook look =
      LookOf(renderer.gameObject(), renderer.sharedMaterial() != nullptr, renderer.color());
  MeshInstance instance;
  // Scaling by `metres` makes a mesh one unit wide with a scale of 100 span 100 reference pixels
  // at that depth. There is no culling and no transparent list here: each screen mesh goes to
  // overUi whatever its alpha.
  instance.model =
      engine::Mat4::TRS(position, camera_->transform().rotation() * t.rotation(), t.lossyScale() * metres);
  instance.color = look.color;
  instance.emission = look.emission;
  out.overUi[SlotOf(renderer, out)].push_back(instance);
}

void SceneCollector::AddShadow(const engine::MeshRenderer& renderer, FrameScene& out) const {
  if (renderer.gameObject().CompareTag("Bullet")) return;
  const engine::Transform& t = renderer.transform();
  const Vec3 position = t.position();
  const Vec3 scale = t.lossyScale();
  const float girth = std::max(std::abs(scale.x), std::abs(scale.z));
  if (!SphereVisible(planes_, position, 2 * MaxAbs(scale))) return;
  // The capsule's lowest point, upright or lying down.
  const float halfHeight = std::abs(t.up().y) * 0.5f * std::abs(scale.y) + 0.5f * girth;
  // up().y is 1 upright and 0 lying down. With a scale of 1 on each axis, the half height above is
  // 1.0 upright and 0.5 lying, and this radius is 0.65 upright and 0.8 lying.
  const float radius = 0.65f * girth + 0.15f * std::abs(scale.y) * (1 - std::abs(t.up().y));
  // Raised by 0.015 so the patch wins the depth test against the floor it lies on.
  const Vec3 c{position.x, position.y - halfHeight + 0.015f, position.z};
  PushGroundShadow(out.effects, c, radius);
}

void SceneCollector::AddContactShadow(const engine::MeshRenderer& renderer, FrameScene& out) const {
  if (renderer.gameObject().CompareTag("Bullet")) return;
  const engine::Transform& t = renderer.transform();
  const Vec3 position = t.position();
  const Vec3 scale = t.lossyScale();
  // A cheap test first: a mesh at height 2 with a bounding radius of 1 reaches down to 1, above
  // the limit, and leaves before its corners are transformed. Heights are measured from y = 0.
  if (position.y - renderer.localRadius() * MaxAbs(scale) > kContactHeight) return;
  // The world box around the mesh's own box: its lowest point and its footprint.
  const Vec3 lo = renderer.localBoundsMin(), hi = renderer.localBoundsMax();
  const engine::Mat4 model = engine::Mat4::TRS(position, t.rotation(), scale);
  // Starts inside out, so the first corner sets both ends.
  Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  // The three bits of `corner` choose high or low on x, y and z: 5 is binary 101 and takes hi.x,
  // lo.y, hi.z.
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p =
        model.MultiplyPoint({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  // The sphere can reach lower than the box does, so the limit is tested again with the tighter
  // bound.
  if (min.y > kContactHeight) return;
  const float narrow = std::min(max.x - min.x, max.z - min.z);
  const float wide = std::max(max.x - min.x, max.z - min.z);
  if (!SphereVisible(planes_, (min + max) * 0.5f, wide)) return;
  // The patch is round, so it follows the narrow side and grows only a little with the length: a
  // footprint of 0.5 by 2 gives 0.325 + 0.225 = 0.55.
  const float radius = 0.65f * narrow + 0.15f * (wide - narrow);
  const Vec3 c{(min.x + max.x) * 0.5f, min.y + 0.015f, (min.z + max.z) * 0.5f};
  PushGroundShadow(out.effects, c, radius);
}

void SceneCollector::AddTrail(const engine::TrailRenderer& trail, double now, FrameScene& out) const {
  const std::size_t count = trail.positionCount();
  if (count == 0 || trail.time <= 0) return;
  const Vec3 head = trail.transform().position();
  // The stored points may lag behind the object, so its present position closes the gap. Within
  // 0.0001 of the last point it is left out, which avoids a segment of almost no length. The check
  // above makes count - 1 valid.
  const bool addHead = (head - trail.GetPosition(count - 1)).SqrLength() > 1e-8f;
  const std::size_t points = count + (addHead ? 1 : 0);
  if (points < 2) return;
  const auto pointAt = [&](std::size_t i) { return i < count ? trail.GetPosition(i) : head; };
  const auto lifeAt = [&](std::size_t i) {
    if (i >= count) return 1.0f;
    // Falls from 1 to 0 over trail.time, which the check at the top keeps above zero: a point 0.25
    // seconds old in a one second trail has 0.75 left.
    return engine::Clamp01(1.0f - static_cast<float>(now - trail.GetSample(i).time) / trail.time);
  };
  const ViewSetup& view = out.view;
  EffectVertex previousLeft{}, previousRight{};
  for (std::size_t i = 0; i < points; ++i) {
    const Vec3 p = pointAt(i);
    // Taken from the neighbour before to the neighbour after, with the end points standing in for
    // themselves, so adjoining segments share one edge and the ribbon has no gaps at bends.
    const Vec3 along = pointAt(std::min(i + 1, points - 1)) - pointAt(i > 0 ? i - 1 : 0);
    const Vec3 toEye = view.position - p;
    // Across the ribbon and across the view; seen end-on (the camera riding behind the bullet) the
    // two are nearly parallel and the view's own axes pick the side.
    Vec3 side = engine::Cross(along, toEye);
    if (side.SqrLength() < 0.01f * along.SqrLength() * toEye.SqrLength())
      side = engine::Cross(along, view.forward);
    side = side.Normalized();
    // Still without length when the trail also runs along the view's forward axis, or when the
    // neighbouring points coincide.
    if (side.SqrLength() == 0) side = view.right;
    const float life = lifeAt(i);
    // Tapers to 15 percent at the old end: a width of 0.2 gives 0.1 either side at full life and
    // 0.015 at none.
    const float halfWidth = trail.width * 0.5f * (0.15f + 0.85f * life);
    engine::Color color = trail.color;
    // Fades out right in front of the lens, where a thin ribbon would fill the screen.
    color.a *= life * engine::Clamp01((toEye.Length() - kTrailNearFade) / kTrailFadeLength);
    const EffectVertex left{p - side * halfWidth, {0, 0.85f}, color};
    const EffectVertex right{p + side * halfWidth, {0, -0.85f}, color};
    // The first point only supplies an edge, so n points make n - 1 quads.
    if (i > 0) {
      const EffectVertex quad[4] = {previousLeft, previousRight, right, left};
      PushQuad(out.effects, quad);
    }
    previousLeft = left;
    previousRight = right;
  }
}

void SceneCollector::AddParticles(const engine::ParticleSystem& system, FrameScene& out) const {
  const ViewSetup& view = out.view;
  for (const engine::Particle& p : system.particles()) {
    const float t = p.lifetime > 0 ? engine::Clamp01(p.age / p.lifetime) : 1.0f;
    // endSize is a factor on startSize, not a size: 0.4 growing by 3 has a half size of 0.2 at
    // birth, 0.4 at mid-life and 0.6 at the end.
    const float half = system.startSize * 0.5f * (1.0f + (system.endSize - 1.0f) * t);
    // A corner lies 1.414 half sizes from the centre, so 1.5 covers the whole square.
    if (!SphereVisible(planes_, p.position, half * 1.5f)) continue;
    engine::Color color = system.color;
    // Fades slowly at first: 0.75 of the alpha is left at mid-life, none at the end. A particle
    // without a lifetime has t = 1 and is invisible.
    color.a *= 1.0f - t * t;
    // Glowing particles add their light: their alpha scales how much.
    if (system.glow > 0) color.a *= system.glow;
    // Built from the camera's own axes, so the square faces the view from wherever it is seen.
    const Vec3 r = view.right * half;
    const Vec3 u = view.up * half;
    const EffectVertex quad[4] = {{p.position - r - u, {-1, -1}, color},
                                  {p.position + r - u, {1, -1}, color},
                                  {p.position + r + u, {1, 1}, color},
                                  {p.position - r + u, {-1, 1}, color}};
    PushQuad(system.glow > 0 ? out.glowEffects : out.effects, quad);
  }
}

}  // namespace app::desktop
