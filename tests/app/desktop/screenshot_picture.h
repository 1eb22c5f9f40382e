#pragma once
// A saved frame read back for checks: colours around a point, and whether it shows anything at all.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <stb/stb_image.h>

#include "engine/core/math.h"

namespace app::desktop::testing {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  static Picture Load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (data != nullptr) {
      p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
      stbi_image_free(data);
    }
    return p;
  }

  // The mean colour of the square of `radius` pixels around (x, y), origin top left.
  engine::Color Around(int x, int y, int radius = 3) const {
    float r = 0, g = 0, b = 0;
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const int px = std::clamp(x + dx, 0, width - 1), py = std::clamp(y + dy, 0, height - 1);
        const unsigned char* p = &rgb[(static_cast<std::size_t>(py) * width + px) * 3];
        r += p[0];
        g += p[1];
        b += p[2];
        ++n;
      }
    }
    return {r / n / 255, g / n / 255, b / n / 255, 1};
  }

  // Distinct colours among a sample of the pixels: a blank frame has one.
  std::size_t DistinctColours() const {
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3 * 97) {
      seen.push_back((static_cast<std::uint32_t>(rgb[i]) << 16) |
                     (static_cast<std::uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2]);
    }
    std::sort(seen.begin(), seen.end());
    return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
  }
};

inline float Luminance(engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace app::desktop::testing
