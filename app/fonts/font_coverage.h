#pragma once
// Which characters a TrueType font can draw, and which characters the content's texts use: the
// renderer bakes every used character into its atlas, and `torvex validate` reports a text with a
// character the game's font lacks (it would show as "?").
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app::fonts {

// The game's font: content/fonts/DejaVuSans.ttf, else the system's DejaVu Sans. Empty when neither
// exists.
std::filesystem::path FindGameFont(const std::filesystem::path& contentDir);
std::optional<std::vector<unsigned char>> ReadFile(const std::filesystem::path& path);

class FontCoverage {
 public:
  // nullopt with `error` set when the bytes are not a usable TrueType font.
  static std::optional<FontCoverage> Load(std::vector<unsigned char> ttf, std::string& error);
  bool Has(std::uint32_t codepoint) const;

 private:
  struct Font;
  std::shared_ptr<const Font> font_;
};

// A text written in content: a "text" field anywhere in a scene, template or data asset.
struct ContentText {
  std::string file;    // relative to the content folder: "templates/screens/RetryLevelCanvas.json"
  std::string object;  // path of the object that holds it, "" at the file's top
  std::string text;    // UTF-8
};

// Every content text, files in name order. Files that are not valid JSON are skipped (content
// validation reports them).
std::vector<ContentText> CollectContentTexts(const std::filesystem::path& contentDir);
// The code points above U+00FF that the texts use, sorted, each once.
std::vector<std::uint32_t> CodepointsBeyondLatin1(const std::vector<ContentText>& texts);

// "templates/x.json: object 'A/B': field 'Text.text': the character U+21BB "↻" ..." lines for every
// text character `font` cannot draw.
std::vector<std::string> MissingGlyphErrors(const std::vector<ContentText>& texts, const FontCoverage& font,
                                            const std::string& fontName);

}  // namespace app::fonts
