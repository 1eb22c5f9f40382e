// Texts laid out with the baked DejaVu atlas.
#include "app/desktop/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/desktop/font_atlas.h"

namespace app::desktop {
namespace {

using engine::Rect;
using engine::TextAnchor;
using engine::Vec2;

// Baked on the first call and shared by the tests after it. Returns null when the font file is not
// found, cannot be read or does not bake; that outcome is kept too, so a failure is not tried
// again.
const FontAtlas* Font() {
  static std::optional<FontAtlas> font = [] {
    std::optional<FontAtlas> baked;
    const auto file = FindGameFont(TORVEX_SOURCE_DIR "/content");
    if (file.empty()) return baked;
    const auto bytes = ReadFile(file);
    std::string error;
    if (bytes) baked = FontAtlas::Bake(*bytes, error);
    return baked;
  }();
  return font ? &*font : nullptr;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would go on to dereference a null font.
#define REQUIRE_FONT() \
  if (Font() == nullptr) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)"

// The smallest rectangle around the quads, as corner and size. The limits start inverted so that
// the first quad replaces them; an empty list would give a negative size, so callers need at least
// one quad.
Rect Bounds(const std::vector<GlyphQuad>& quads) {
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const GlyphQuad& q : quads) {
    lo = {std::min(lo.x, q.rect.min.x), std::min(lo.y, q.rect.min.y)};
    hi = {std::max(hi.x, q.rect.max().x), std::max(hi.y, q.rect.max().y)};
  }
  return {lo, hi - lo};
}

TEST(FontAtlasTest, BakesTheScreensCharactersAndAWhiteBlock) {
  REQUIRE_FONT();
  const FontAtlas& font = *Font();
  // No extra code points were passed to Bake for this font, so these must come from its built-in
  // set, including the ellipsis and the euro sign, which lie beyond Latin-1.
  for (std::uint32_t cp : {U'A', U'z', U'0', U'é', U'×', U'…', U'€'}) {
    const Glyph& g = font.Find(cp);
    EXPECT_TRUE(g.visible) << cp;
    EXPECT_GT(g.advance, 0) << cp;
  }
  EXPECT_FALSE(font.Find(U' ').visible);
  // Unknown code points show as '?'.
  EXPECT_EQ(font.Find(0x4E2D).uvMin, font.Find(U'?').uvMin);
  // The texture coordinate of a fully covered spot, which lets plain rectangles be drawn from the
  // same texture as text. Multiplied by kSize it gives column and row in a row-major array of one
  // byte per pixel.
  const Vec2 white = font.whiteUv();
  const auto x = static_cast<std::size_t>(white.x * FontAtlas::kSize);
  const auto y = static_cast<std::size_t>(white.y * FontAtlas::kSize);
  EXPECT_EQ(font.pixels()[y * FontAtlas::kSize + x], 255);
}

// The retry button's "↻" and every other character the shipped texts use are baked, not shown as '?'.
TEST(FontAtlasTest, BakesEveryCharacterTheShippedTextsUse) {
  REQUIRE_FONT();
  const std::vector<std::uint32_t> used =
      fonts::CodepointsBeyondLatin1(fonts::CollectContentTexts(TORVEX_SOURCE_DIR "/content"));
  // Also guards the loop below, which would pass without checking anything if no characters had
  // been collected.
  ASSERT_NE(std::find(used.begin(), used.end(), 0x21BBu), used.end()) << "the retry button's glyph";
  const auto bytes = ReadFile(FindGameFont(TORVEX_SOURCE_DIR "/content"));
  ASSERT_TRUE(bytes);
  std::string error;
  // Baked afresh because the shared font was made without this list of additional characters.
  const std::optional<FontAtlas> font = FontAtlas::Bake(*bytes, error, used);
  ASSERT_TRUE(font) << error;
  for (std::uint32_t cp : used) {
    EXPECT_TRUE(font->Find(cp).visible) << std::hex << cp;
    // Find falls back to the '?' glyph for what is not baked, so being visible is not enough: the
    // glyph must also have its own place in the atlas.
    EXPECT_NE(font->Find(cp).uvMin, font->Find(U'?').uvMin) << std::hex << cp;
  }
}

TEST(FontAtlasTest, RefusesBytesThatAreNoFont) {
  std::string error;
  EXPECT_FALSE(FontAtlas::Bake({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, error));
  EXPECT_FALSE(error.empty());
}

TEST(TextLayoutTest, AnchorsPlaceTheBlockInsideTheRectangle) {
  REQUIRE_FONT();
  // Corner and size, so the box spans x 100 to 700 and y 100 to 400, with y pointing up.
  const Rect box{{100, 100}, {600, 300}};
  struct Case {
    TextAnchor anchor;
    float expectedCenterX;  // < 0: check the left edge instead
  };
  TextLayout layout;
  for (TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    std::vector<GlyphQuad> quads;
    const Vec2 size = layout.Layout(*Font(), "Level 12", 60, box, anchor, quads);
    ASSERT_EQ(quads.size(), 7u);  // the space draws nothing
    const Rect ink = Bounds(quads);
    EXPECT_GT(size.x, 150);
    EXPECT_LT(size.x, 400);
    switch (anchor) {
      case TextAnchor::UpperLeft:
        // The ink is smaller than the line it stands in: side bearings leave a small gap at the
        // left, and the room above the capitals a larger one at the top, hence 8 against 20.
        EXPECT_NEAR(ink.min.x, box.min.x, 8);
        EXPECT_NEAR(ink.max().y, box.max().y, 20);
        break;
      case TextAnchor::MiddleCenter:
        EXPECT_NEAR(ink.center().x, box.center().x, 6);
        EXPECT_NEAR(ink.center().y, box.center().y, 12);
        break;
      default:
        EXPECT_NEAR(ink.max().x, box.max().x, 8);
        EXPECT_GE(ink.min.y, box.min.y - 16);  // descenders may dip below the last line
        break;
    }
  }
}

TEST(TextLayoutTest, WrapsAtWordsBreaksAtNewlinesAndScalesWithSize) {
  REQUIRE_FONT();
  TextLayout layout;
  std::vector<GlyphQuad> quads;
  const Vec2 one =
      layout.Layout(*Font(), "TAP TO SHOOT", 40, Rect{{0, 0}, {1000, 100}}, TextAnchor::UpperLeft, quads);
  quads.clear();
  const Vec2 wrapped =
      layout.Layout(*Font(), "TAP TO SHOOT", 40, Rect{{0, 0}, {100, 100}}, TextAnchor::UpperLeft, quads);
  EXPECT_NEAR(wrapped.y, one.y * 3, 1);  // one word per line; the longest word overflows alone
  // The returned width is that of the widest line, here SHOOT alone, 5 of the 12 characters.
  EXPECT_LT(wrapped.x, one.x * 0.5f);
  // 3 + 2 + 5 letters; the spaces at the breaks add no quads. The list was cleared before the
  // call, so this counts one layout only.
  EXPECT_EQ(quads.size(), 10u);
  quads.clear();
  const Vec2 lines =
      layout.Layout(*Font(), "A\nB", 40, Rect{{0, 0}, {1000, 100}}, TextAnchor::UpperLeft, quads);
  EXPECT_NEAR(lines.y, one.y * 2, 1);
  quads.clear();
  const Vec2 big =
      layout.Layout(*Font(), "TAP TO SHOOT", 80, Rect{{0, 0}, {2000, 100}}, TextAnchor::UpperLeft, quads);
  // Twice the font size gives twice the width. The box is 2000 wide here so that the larger text
  // still fits on one line.
  EXPECT_NEAR(big.x, one.x * 2, 1);
}

TEST(TextLayoutTest, RichTextTagsAreNotShown) {
  REQUIRE_FONT();
  TextLayout layout;
  std::vector<GlyphQuad> plain, tagged;
  const Rect box{{0, 0}, {1000, 100}};
  layout.Layout(*Font(), "x2 COINS", 40, box, TextAnchor::MiddleCenter, plain);
  layout.Layout(*Font(), "<color=#FFD700>x2</color> <b>COINS</b>", 40, box, TextAnchor::MiddleCenter, tagged);
  ASSERT_EQ(plain.size(), tagged.size());
  // The text is centred, so a tag that still took up width would shift the ink even if it drew
  // nothing.
  EXPECT_EQ(Bounds(plain), Bounds(tagged));
  // A '<' that starts no tag is text.
  std::vector<GlyphQuad> less;
  layout.Layout(*Font(), "1 < 2", 40, box, TextAnchor::MiddleCenter, less);
  EXPECT_EQ(less.size(), 3u);
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesBrokenBytes) {
  struct Case {
    std::string_view bytes;
    std::vector<std::uint32_t> codepoints;
  };
  // A two-byte example: C3 A9 gives 3 · 64 + 0x29 = 0xE9, é. Literals are split before 5 and a
  // because a hex escape takes in all hex digits that follow. After a broken lead byte decoding
  // resumes at the next byte, so '(' survives and the stray A1 gets its own replacement.
  const Case cases[] = {
      {"Ab", {U'A', U'b'}},
      {"\xC3\xA9", {U'é'}},
      {"\xE2\x82\xAC"
       "5",
       {U'€', U'5'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xFF"
       "a",
       {0xFFFD, U'a'}},
      {"\xC3", {0xFFFD}},                        // cut short
      {"\xE2\x28\xA1", {0xFFFD, U'(', 0xFFFD}},  // a broken continuation
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> got;
    // NextCodepoint moves pos forward itself; it has to consume at least one byte even on broken
    // input, or this loop would not end.
    for (std::size_t pos = 0; pos < c.bytes.size();) got.push_back(NextCodepoint(c.bytes, pos));
    EXPECT_EQ(got, c.codepoints) << c.bytes;
  }
}

}  // namespace
}  // namespace app::desktop
