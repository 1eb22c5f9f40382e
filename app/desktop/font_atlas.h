#pragma once
// The UI's font, baked once into a single-channel atlas with stb_truetype: printable ASCII, Latin-1,
// the few symbols screens use (dashes, quotes, ellipsis, euro, arrows, star) and every further
// character the caller asks for (the renderer passes those the content's texts use). A block of full
// coverage in a corner serves plain-colour quads, so text and rectangles share one texture.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/fonts/font_coverage.h"
#include "engine/core/math.h"

namespace app::desktop {

struct Glyph {
  // Pixels at the baked height, relative to the pen on the baseline, y up.
  float left = 0, bottom = 0, right = 0, top = 0;
  engine::Vec2 uvMin, uvMax;  // uvMin at (left, bottom)
  float advance = 0;
  bool visible = false;  // false for blanks (space)
};

class FontAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr float kBakedPixelHeight = 64;

  // nullopt with `error` set when the bytes are not a usable TrueType font.
  static std::optional<FontAtlas> Bake(const std::vector<unsigned char>& ttf, std::string& error,
                                       const std::vector<std::uint32_t>& moreCodepoints = {});

  // The glyph of a code point; '?' for one the atlas does not hold.
  const Glyph& Find(std::uint32_t codepoint) const;
  float ascent() const { return ascent_; }    // above the baseline, baked pixels
  float descent() const { return descent_; }  // below the baseline (negative)
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  engine::Vec2 whiteUv() const { return whiteUv_; }
  const std::vector<unsigned char>& pixels() const { return pixels_; }  // kSize × kSize, row 0 at v = 0

 private:
  std::vector<unsigned char> pixels_;
  std::vector<Glyph> latin_;  // code points 0…255
  std::vector<std::pair<std::uint32_t, Glyph>> extra_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  engine::Vec2 whiteUv_{};
};

using fonts::FindGameFont;
using fonts::ReadFile;

}  // namespace app::desktop
