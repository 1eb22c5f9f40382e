/*
 * Drops the alpha byte of each RGBA pixel and hands the tightly packed RGB rows to
 * stb_image_write, which encodes the PNG.
 */
#include "app/desktop/screenshot.h"

#include <stb/stb_image_write.h>

namespace app::desktop {

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
  // The cast comes first so the product is formed in size_t rather than int. A longer buffer
  // passes, and its tail is ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    error = "no frame to save";
    return false;
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
    rgb[i * 3 + 0] = rgba[i * 4 + 0];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  if (stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
    error = "could not write " + file.string();
    return false;
  }
  return true;
}

}  // namespace app::desktop
