#pragma once
// GPU textures of the UI's sprites, loaded from the content folder the first time a sprite is drawn
// and kept for the session. A picture that cannot be read draws as a plain white rectangle tinted by
// its image's colour, and is named once on standard error (never in the game's trace: drawing must not
// change what a run records).
#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine {
struct Sprite;
}

namespace app::desktop {

class SpriteTextures {
 public:
  explicit SpriteTextures(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  unsigned Get(const engine::Sprite& sprite);

 private:
  unsigned Load(const std::string& path);
  unsigned White();

  std::filesystem::path contentDir_;
  std::unordered_map<std::string, unsigned> textures_;
  unsigned white_ = 0;
};

// An RGBA8 texture with mipmaps and linear filtering, clamped at the edges; `pixels` bottom row first.
unsigned UploadRgbaTexture(const unsigned char* pixels, int width, int height);

}  // namespace app::desktop
