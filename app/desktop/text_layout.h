#pragma once
// Places a UI text's glyphs in its rectangle: UTF-8, explicit line breaks, words wrapped at the
// rectangle's width, lines placed by the text's anchor. Rich-text tags of the usual kind (<b>,
// <color=…>, <size=…>) are skipped rather than shown. Scratch space is kept between calls, so laying
// out the same screens every frame allocates nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/desktop/font_atlas.h"
#include "app/fonts/utf8.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace app::desktop {

struct GlyphQuad {
  engine::Rect rect;  // reference pixels
  engine::Vec2 uvMin, uvMax;
};

class TextLayout {
 public:
  // Appends the quads of `text` to `out`; returns the size of the laid-out block.
  engine::Vec2 Layout(const FontAtlas& font, std::string_view text, float fontSize, const engine::Rect& box,
                      engine::TextAnchor anchor, std::vector<GlyphQuad>& out);

 private:
  struct Line {
    std::size_t begin = 0, end = 0;  // byte offsets into the text
    float width = 0;                 // reference pixels
  };
  void BreakLines(const FontAtlas& font, std::string_view text, float scale, float maxWidth);
  std::vector<Line> lines_;
};

using fonts::NextCodepoint;
// The length of a rich-text tag starting at `pos`, or 0 when the '<' there starts no known tag.
std::size_t RichTagLength(std::string_view text, std::size_t pos);

}  // namespace app::desktop
