/*
 * Breaks a UTF-8 string into lines and places one textured quad for each visible glyph. Layout
 * first has BreakLines fill the shared line list with byte ranges and widths, then walks those
 * ranges again to position glyphs from the top line down. Both passes skip tags through
 * RichTagLength, so the measured widths agree with what is placed.
 */
#include "app/desktop/text_layout.h"

#include <algorithm>
#include <array>

namespace app::desktop {

// Returns the whole tag's bytes, both brackets included. For <b> the match is two characters plus
// the '<', so 3; for <color=red> the '>' is at index 9 of the rest, so 9 + 2 = 11.
std::size_t RichTagLength(std::string_view text, std::size_t pos) {
  static constexpr std::array<std::string_view, 8> kTags = {"b>",     "/b>",     "i>",    "/i>",
                                                            "color=", "/color>", "size=", "/size>"};
  if (pos >= text.size() || text[pos] != '<') return 0;
  const std::string_view rest = text.substr(pos + 1);
  for (std::string_view tag : kTags) {
    if (!rest.starts_with(tag)) continue;
    if (tag.back() == '>') return tag.size() + 1;
    const std::size_t close = rest.find('>');
    // A value tag that is never closed is no tag, so its characters are shown as ordinary text.
    if (close == std::string_view::npos) return 0;
    return close + 2;
  }
  return 0;
}

namespace {

// Calls `visit(codepoint, byteOffsetBefore)` for each shown code point of [begin, end).
template <typename Visit>
void ForEachCodepoint(std::string_view text, std::size_t begin, std::size_t end, Visit visit) {
  std::size_t pos = begin;
  while (pos < end) {
    if (const std::size_t tag = RichTagLength(text, pos); tag > 0) {
      pos += tag;
      continue;
    }
    const std::size_t at = pos;
    const std::uint32_t cp = NextCodepoint(text, pos);
    visit(cp, at);
  }
}

}  // namespace

void TextLayout::BreakLines(const FontAtlas& font, std::string_view text, float scale, float maxWidth) {
  lines_.clear();
  Line line;
  float width = 0;
  // The last place the line may be broken: after a space, with the width up to the space.
  std::size_t breakAt = std::string_view::npos;
  float widthAtBreak = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (const std::size_t tag = RichTagLength(text, pos); tag > 0) {
      pos += tag;
      continue;
    }
    const std::size_t at = pos;
    const std::uint32_t cp = NextCodepoint(text, pos);
    if (cp == '\n') {
      // The line ends before the newline and the next begins after it, so the newline itself is
      // never measured or placed.
      lines_.push_back({line.begin, at, width});
      line.begin = pos;
      width = 0;
      breakAt = std::string_view::npos;
      continue;
    }
    const float advance = font.Find(cp).advance * scale;
    // A space only records a break and never causes one, so spaces at a line's end may hang past
    // the width.
    if (cp == ' ') {
      breakAt = pos;
      widthAtBreak = width;
    } else if (maxWidth > 0 && width + advance > maxWidth && breakAt != std::string_view::npos) {
      // Ends the line before the one-byte space and carries the rest over. With advances of 10 and
      // a limit of 60, "aaa bbb" breaks at the last b: the first line keeps width 30, and 60 - (30
      // + 10) = 20 stays for the two b's already passed. A word with no break before it overruns
      // instead.
      lines_.push_back({line.begin, breakAt - 1, widthAtBreak});
      line.begin = breakAt;
      width -= widthAtBreak + font.Find(' ').advance * scale;
      breakAt = std::string_view::npos;
    }
    width += advance;
  }
  // The remainder is always a line, even an empty one, so a trailing newline adds to the block's
  // height.
  lines_.push_back({line.begin, text.size(), width});
}

engine::Vec2 TextLayout::Layout(const FontAtlas& font, std::string_view text, float fontSize,
                                const engine::Rect& box, engine::TextAnchor anchor,
                                std::vector<GlyphQuad>& out) {
  if (text.empty() || fontSize <= 0) return {};
  const float scale = fontSize / FontAtlas::kBakedPixelHeight;
  // A box width of zero or less turns wrapping off.
  BreakLines(font, text, scale, box.width());

  const float lineHeight = font.lineHeight() * scale;
  const float blockHeight = lineHeight * static_cast<float>(lines_.size());
  // Relies on the anchor's values running left to right, then top to bottom: 5 gives column 2 and
  // row 1, right and middle.
  const int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(anchor) / 3;     // 0 upper, 1 middle, 2 lower
  float top = box.max().y;
  if (row == 1) top = box.center().y + blockHeight * 0.5f;
  if (row == 2) top = box.min.y + blockHeight;

  float widest = 0;
  // y grows upwards, so the first baseline lies one ascent below the top and later ones are
  // subtracted.
  float baseline = top - font.ascent() * scale;
  for (const Line& line : lines_) {
    widest = std::max(widest, line.width);
    float x = box.min.x;
    if (column == 1) x = box.center().x - line.width * 0.5f;
    if (column == 2) x = box.max().x - line.width;
    ForEachCodepoint(text, line.begin, line.end, [&](std::uint32_t cp, std::size_t) {
      const Glyph& g = font.Find(cp);
      if (g.visible) {
        const engine::Vec2 lo{x + g.left * scale, baseline + g.bottom * scale};
        const engine::Vec2 hi{x + g.right * scale, baseline + g.top * scale};
        out.push_back({engine::Rect{lo, hi - lo}, g.uvMin, g.uvMax});
      }
      // Glyphs with nothing to draw, though they add no quad, still move the pen.
      x += g.advance * scale;
    });
    baseline -= lineHeight;
  }
  return {widest, blockHeight};
}

}  // namespace app::desktop
