/*
 * Turns sprite paths into OpenGL texture names and owns those textures until the object is
 * destroyed. Get looks in the map first. On a miss, Load resolves the path under the content
 * folder, checks and decodes the bytes, flips the rows and hands them to UploadRgbaTexture. Every
 * failure on that way ends in the one shared white texture. The GL calls, those in the destructor
 * included, need a current context.
 */
#include "app/desktop/sprite_textures.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include "engine/scene/content_root.h"
#include "engine/ui/picture_check.h"
#include "engine/ui/sprite.h"

namespace app::desktop {

unsigned UploadRgbaTexture(const unsigned char* pixels, int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Pixel store settings belong to the context, so the alignment stays at 1 after the return, as
  // does the binding of the new texture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The minifying filter reads mipmaps; without this chain the texture would be incomplete and
  // could not be sampled properly.
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

SpriteTextures::~SpriteTextures() {
  for (auto& [path, texture] : textures_) {
    // Each path that failed to load maps to the same white texture, so it is passed over here and
    // deleted once after the loop.
    if (texture != white_) glDeleteTextures(1, &texture);
  }
  if (white_ != 0) glDeleteTextures(1, &white_);
}

unsigned SpriteTextures::Get(const engine::Sprite& sprite) {
  if (auto it = textures_.find(sprite.path); it != textures_.end()) return it->second;
  const unsigned texture = Load(sprite.path);
  // Failures are stored too, as the white texture, so a bad path is neither read nor reported
  // again.
  textures_.emplace(sprite.path, texture);
  return texture;
}

unsigned SpriteTextures::White() {
  if (white_ == 0) {
    const unsigned char pixel[4] = {255, 255, 255, 255};
    white_ = UploadRgbaTexture(pixel, 1, 1);
  }
  return white_;
}

unsigned SpriteTextures::Load(const std::string& path) {
  std::filesystem::path file;
  try {
    file = engine::ContentRoot(contentDir_).Resolve(path);
  } catch (const std::exception&) {
    std::cerr << "torvex: sprite " << path << " is not a content path; drawn plain\n";
    return White();
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that does not open is not caught earlier: it merely leaves the bytes empty for this
  // check to judge.
  if (const std::string problem = engine::PictureProblem(bytes); !problem.empty()) {
    std::cerr << "torvex: sprite " << path << " could not be read (" << problem << "); drawn plain\n";
    return White();
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which is why a row is width * 4 bytes;
  // channels receives the file's own count and goes unused.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    std::cerr << "torvex: sprite " << path << " could not be read; drawn plain\n";
    return White();
  }
  // Image files store the top row first; textures start at the bottom.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> flipped(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With a height of 3, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    std::memcpy(flipped.data() + static_cast<std::size_t>(height - 1 - y) * row,
                pixels + static_cast<std::size_t>(y) * row, row);
  }
  stbi_image_free(pixels);
  return UploadRgbaTexture(flipped.data(), width, height);
}

}  // namespace app::desktop
