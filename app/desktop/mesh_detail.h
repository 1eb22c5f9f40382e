#pragma once
// Which version of a mesh an instance draws, by its size on screen (its radius over its distance
// from the eye). Round primitives a few dozen pixels in radius draw with 16 slices instead of 24, and
// about a dozen pixels or smaller with 10; a loaded mesh about twenty pixels in radius or smaller draws
// its far version, when the content has one: the same name under a far/ folder beside it
// (scripts/make_meshes.py writes the character limbs' there), the same shape with fewer sides and
// without details below a pixel.
#include <string>
#include <string_view>

#include "app/desktop/frame_scene.h"
#include "engine/core/math.h"
#include "engine/media/mat4.h"

namespace app::desktop {

// Ratios of radius to distance on a phone-sized view: about 30, 12 and 20 pixels in radius.
inline constexpr float kMiddleRoundRatio = 0.04f;
inline constexpr float kFarRoundRatio = 0.015f;
inline constexpr float kFarLoadedRatio = 0.025f;

enum class ViewDetail { Full, Middle, Far };

// The content path of a mesh's far version: "meshes/far/head.glb" for "meshes/head.glb"; empty for
// a name without a file name or one already in a far/ folder.
std::string FarVersionPath(std::string_view meshName);

// The longest axis of an instance's model matrix: how much it scales the mesh's own radius.
float ScaleOf(const engine::Mat4& model);

// The detail an instance whose mesh has `meshRadius` (in its own axes; 0.5 for the unit primitives)
// draws seen from `eye`. `loaded`: a loaded mesh, which has no middle version.
ViewDetail DetailFor(const MeshInstance& instance, float meshRadius, engine::Vec3 eye, bool loaded);

}  // namespace app::desktop
