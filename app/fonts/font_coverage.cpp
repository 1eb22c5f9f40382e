/*
 * Finds and loads the game's font, gathers the "text" strings from the content's JSON files, and
 * compares the two. CollectContentTexts feeds both CodepointsBeyondLatin1, which lists the
 * characters used, and MissingGlyphErrors, which asks FontCoverage about each character and words
 * a message for those it lacks. Both walk the strings with NextCodepoint.
 */
#include "app/fonts/font_coverage.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include <stb/stb_truetype.h>
#include <nlohmann/json.hpp>

#include "app/fonts/utf8.h"

namespace app::fonts {

std::filesystem::path FindGameFont(const std::filesystem::path& contentDir) {
  // The error_code overloads return false on a file system error instead of throwing, so an
  // unreadable candidate counts as absent.
  std::error_code ec;
  const std::filesystem::path shipped = contentDir / "fonts" / "DejaVuSans.ttf";
  if (std::filesystem::is_regular_file(shipped, ec)) return shipped;
  const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (std::filesystem::is_regular_file(system, ec)) return system;
  return {};
}

std::optional<std::vector<unsigned char>> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal; only a real read error fails. An empty file gives an
  // empty vector, not nullopt.
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The stbtt_fontinfo points into the font data without copying it, so the bytes must live as long
// as it does and must not change. Copies of a FontCoverage share one Font.
struct FontCoverage::Font {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

std::optional<FontCoverage> FontCoverage::Load(std::vector<unsigned char> ttf, std::string& error) {
  auto font = std::make_shared<Font>();
  font->bytes = std::move(ttf);
  // stb_truetype is given no length, so data shorter than the 12-byte header of a font file is
  // turned away before it is read.
  const int offset = font->bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
  if (offset < 0 || stbtt_InitFont(&font->info, font->bytes.data(), offset) == 0) {
    error = "not a TrueType font";
    return std::nullopt;
  }
  FontCoverage coverage;
  coverage.font_ = std::move(font);
  return coverage;
}

bool FontCoverage::Has(std::uint32_t codepoint) const {
  // White space counts as covered without asking the font.
  if (codepoint == ' ' || codepoint == '\n' || codepoint == '\t') return true;
  // Index 0 is the font's missing-character glyph, so it means the code point has none.
  return stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codepoint)) != 0;
}

namespace {

// Walks the JSON depth first, carrying the path of the enclosing object. A name extends the path
// only beside "components", "children" or "template": a text in a component of B, itself a child
// of A, is reported under "A/B", while a component's own name adds nothing. A "text" that is not a
// string is searched like any other value.
void Collect(const nlohmann::json& j, const std::string& file, const std::string& object,
             std::vector<ContentText>& out) {
  if (j.is_object()) {
    std::string path = object;
    if (auto name = j.find("name");
        name != j.end() && name->is_string() &&
        (j.contains("components") || j.contains("children") || j.contains("template"))) {
      path = object.empty() ? name->get<std::string>() : object + "/" + name->get<std::string>();
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "text" && it->is_string()) {
        out.push_back({file, path, it->get<std::string>()});
      } else {
        Collect(*it, file, path, out);
      }
    }
  } else if (j.is_array()) {
    for (const nlohmann::json& item : j) Collect(item, file, object, out);
  }
}

// Encodes by size: U+21BB falls in the three-byte range and becomes E2 86 BB, its top 4 bits in
// the lead byte and 6 bits in each of the others.
std::string Utf8(std::uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace

std::vector<ContentText> CollectContentTexts(const std::filesystem::path& contentDir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // A folder that cannot be read ends the walk without throwing; files found up to then are kept.
  for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  }
  // Directory order is unspecified, so sorting keeps the results the same from run to run.
  std::sort(files.begin(), files.end());
  std::vector<ContentText> out;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file);
    // The false turns parse exceptions into a discarded value, which the next line skips.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) continue;
    Collect(j, file.lexically_relative(contentDir).generic_string(), "", out);
  }
  return out;
}

std::vector<std::uint32_t> CodepointsBeyondLatin1(const std::vector<ContentText>& texts) {
  std::set<std::uint32_t> seen;
  for (const ContentText& t : texts) {
    for (std::size_t pos = 0; pos < t.text.size();) {
      const std::uint32_t cp = NextCodepoint(t.text, pos);
      // The set both sorts and removes duplicates. Malformed bytes arrive as U+FFFD and so are
      // listed too.
      if (cp > 0xFF) seen.insert(cp);
    }
  }
  return {seen.begin(), seen.end()};
}

std::vector<std::string> MissingGlyphErrors(const std::vector<ContentText>& texts, const FontCoverage& font,
                                            const std::string& fontName) {
  std::vector<std::string> errors;
  for (const ContentText& t : texts) {
    // Starts afresh for each text: a character missing twice in one text gives one line, but
    // another text that uses it gets its own.
    std::set<std::uint32_t> reported;
    for (std::size_t pos = 0; pos < t.text.size();) {
      const std::uint32_t cp = NextCodepoint(t.text, pos);
      if (font.Has(cp) || !reported.insert(cp).second) continue;
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      // U+FFFD is printed as "?", since it may stand for malformed bytes rather than a written
      // character.
      errors.push_back(t.file + ": object '" + t.object + "': field 'text': the character " + code + " \"" +
                       (cp == 0xFFFD ? std::string("?") : Utf8(cp)) + "\" is not in the game's font (" +
                       fontName + "): it would show as \"?\"");
    }
  }
  return errors;
}

}  // namespace app::fonts
