#pragma once
// A picture for images: `{"sprite": "textures/coin.png"}` in content. The scene loader resolves the
// reference (checking that the file exists inside content/) and shares one Sprite per path; the
// renderer loads its pixels on first use.
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct Sprite {
  static constexpr std::string_view kResourceKind = "sprite";

  Sprite() = default;
  explicit Sprite(std::string contentPath) : path(std::move(contentPath)) {}

  std::string path;  // relative to content/, with its extension
  const std::string& ResourceName() const { return path; }
};

}  // namespace engine
