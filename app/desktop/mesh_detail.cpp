/*
 * Picks a mesh's detail from its apparent size, the scaled radius against the distance to the eye,
 * and derives the path of a loaded mesh's far version.
 */
#include "app/desktop/mesh_detail.h"

#include <algorithm>
#include <cmath>

namespace app::desktop {

std::string FarVersionPath(std::string_view meshName) {
  const std::size_t slash = meshName.find_last_of('/');
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : meshName.substr(0, slash + 1);
  const std::string_view file = meshName.substr(folder.size());
  // The slash before far/ in the suffix test keeps a folder such as afar/ from matching.
  if (file.empty() || folder == "far/" || folder.ends_with("/far/")) return {};
  std::string path(folder);
  path += "far/";
  path += file;
  return path;
}

float ScaleOf(const engine::Mat4& model) {
  float longest = 0;
  for (int column = 0; column < 3; ++column) {
    const float x = model.at(0, column), y = model.at(1, column), z = model.at(2, column);
    longest = std::max(longest, x * x + y * y + z * z);
  }
  return std::sqrt(longest);
}

ViewDetail DetailFor(const MeshInstance& instance, float meshRadius, engine::Vec3 eye, bool loaded) {
  const engine::Mat4& m = instance.model;
  const engine::Vec3 centre{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
  const float radius = meshRadius * ScaleOf(m);
  const float distance = (centre - eye).Length();
  if (loaded) return radius < distance * kFarLoadedRatio ? ViewDetail::Far : ViewDetail::Full;
  // Multiplying the distance avoids dividing by zero when the eye is at the centre. An unscaled
  // sphere of radius 0.5 turns Middle beyond 12.5 units and Far beyond about 33.3.
  if (radius < distance * kFarRoundRatio) return ViewDetail::Far;
  return radius < distance * kMiddleRoundRatio ? ViewDetail::Middle : ViewDetail::Full;
}

}  // namespace app::desktop
