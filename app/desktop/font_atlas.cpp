/*
 * Turns a TrueType font into one coverage texture and the tables to look its glyphs up. Bake packs
 * three ranges of characters with stb_truetype, paints a white block in the corner left free,
 * converts each packed box to a Glyph and scales the font's line metrics. Find then reads a direct
 * table for code points below 256 and searches a sorted list for the rest.
 */
#include "app/desktop/font_atlas.h"

#include <algorithm>
#include <array>

#include <stb/stb_truetype.h>

namespace app::desktop {
namespace {

constexpr int kPadding = 4;     // keeps neighbours apart in the atlas's smaller mip levels
constexpr int kWhiteBlock = 8;  // the full-coverage block in the last rows
constexpr std::array<int, 20> kExtraCodepoints = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                                  0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605,
                                                  0x2606, 0x2713, 0x2714, 0x2716, 0x25B6, 0x25C0};

// stb measures y downwards from the baseline and Glyph upwards, hence the changed signs: a yoff of
// -40 becomes a top of 40. The box's lower edge y1 goes into uvMin to match (left, bottom). Texels
// become fractions of the atlas, so x0 = 512 gives 0.5.
Glyph FromPacked(const stbtt_packedchar& p) {
  Glyph g;
  constexpr float inv = 1.0f / FontAtlas::kSize;
  g.left = p.xoff;
  g.right = p.xoff2;
  g.top = -p.yoff;
  g.bottom = -p.yoff2;
  g.uvMin = {p.x0 * inv, p.y1 * inv};
  g.uvMax = {p.x1 * inv, p.y0 * inv};
  g.advance = p.xadvance;
  g.visible = p.x1 > p.x0 && p.y1 > p.y0;
  return g;
}

}  // namespace

std::optional<FontAtlas> FontAtlas::Bake(const std::vector<unsigned char>& ttf, std::string& error,
                                         const std::vector<std::uint32_t>& moreCodepoints) {
  stbtt_fontinfo info;
  // The length is tested first because the calls after it read the header's bytes without knowing
  // where the data ends.
  if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
      stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)) == 0) {
    error = "not a TrueType font";
    return std::nullopt;
  }
  FontAtlas atlas;
  atlas.pixels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);

  std::array<stbtt_packedchar, 95> ascii{};
  std::array<stbtt_packedchar, 96> latin1{};
  std::vector<int> extraCodes(kExtraCodepoints.begin(), kExtraCodepoints.end());
  for (std::uint32_t cp : moreCodepoints) {
    // Latin-1 is baked whole; a code point past Unicode would only fail the bake.
    if (cp > 0xFF && cp <= 0x10FFFF &&
        std::find(extraCodes.begin(), extraCodes.end(), static_cast<int>(cp)) == extraCodes.end())
      extraCodes.push_back(static_cast<int>(cp));
  }
  // Sized only once the list of codes is complete, since the ranges below keep raw pointers into
  // both vectors.
  std::vector<stbtt_packedchar> extra(extraCodes.size());
  std::array<stbtt_pack_range, 3> ranges{};
  // Without a list of codes, a range counts up from its first one: 32 to 126 here and 160 to 255
  // in the next. The third names each of its codes.
  ranges[0] = {kBakedPixelHeight, 32, nullptr, static_cast<int>(ascii.size()), ascii.data(), 0, 0};
  ranges[1] = {kBakedPixelHeight, 160, nullptr, static_cast<int>(latin1.size()), latin1.data(), 0, 0};
  ranges[2] = {kBakedPixelHeight, 0, extraCodes.data(), static_cast<int>(extra.size()), extra.data(), 0, 0};

  stbtt_pack_context pack;
  // The last rows stay free for the white block.
  if (stbtt_PackBegin(&pack, atlas.pixels_.data(), kSize, kSize - kWhiteBlock - kPadding, kSize, kPadding,
                      nullptr) == 0) {
    error = "the font atlas could not be set up";
    return std::nullopt;
  }
  // One result covers all three ranges, so a single glyph without room fails the whole bake.
  const int packed =
      stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
  // Frees the packer's own memory, so it comes before the failure test and its early return.
  stbtt_PackEnd(&pack);
  if (packed == 0) {
    error = "the font's glyphs do not fit the atlas";
    return std::nullopt;
  }

  // Fills rows and columns 1016 to 1023. The packer was given only 1024 - 8 - 4 = 1012 rows, so no
  // glyph can lie here.
  for (int y = kSize - kWhiteBlock; y < kSize; ++y) {
    std::fill_n(atlas.pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kSize + (kSize - kWhiteBlock),
                kWhiteBlock, static_cast<unsigned char>(255));
  }
  // The middle of the block, 1020 / 1024 on both axes, four texels from its edges, so a filtered
  // sample there still reads full coverage.
  atlas.whiteUv_ = {(kSize - kWhiteBlock * 0.5f) / kSize, (kSize - kWhiteBlock * 0.5f) / kSize};

  // Codes 0 to 31 and 127 to 159 are in neither range and keep an advance of 0, which Find takes
  // to mean no glyph.
  atlas.latin_.assign(256, Glyph{});
  for (std::size_t i = 0; i < ascii.size(); ++i) atlas.latin_[32 + i] = FromPacked(ascii[i]);
  for (std::size_t i = 0; i < latin1.size(); ++i) atlas.latin_[160 + i] = FromPacked(latin1[i]);
  for (std::size_t i = 0; i < extra.size(); ++i) {
    atlas.extra_.emplace_back(static_cast<std::uint32_t>(extraCodes[i]), FromPacked(extra[i]));
  }
  // Find's binary search needs this order, and the codes arrive unsorted.
  std::sort(atlas.extra_.begin(), atlas.extra_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });

  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixelHeight);
  atlas.ascent_ = static_cast<float>(ascent) * scale;
  atlas.descent_ = static_cast<float>(descent) * scale;
  atlas.lineGap_ = static_cast<float>(lineGap) * scale;
  return atlas;
}

const Glyph& FontAtlas::Find(std::uint32_t codepoint) const {
  if (codepoint < latin_.size()) {
    const Glyph& g = latin_[codepoint];
    if (g.advance > 0) return g;
    return latin_['?'];
  }
  auto it = std::lower_bound(extra_.begin(), extra_.end(), codepoint,
                             [](const auto& entry, std::uint32_t cp) { return entry.first < cp; });
  if (it != extra_.end() && it->first == codepoint) return it->second;
  return latin_['?'];
}

}  // namespace app::desktop
