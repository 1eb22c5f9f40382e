/*
 * Checks a content folder and, if it passes, has its levels played. Errors from three sources, the
 * engine's validator, the game's rules and the font check, are gathered in one report and printed
 * together, so one run shows them all. The levels are played only when that report is clean. Both
 * hooks may be empty, and their step is then skipped.
 */
#include "app/cli/validate_command.h"

#include <optional>

#include "app/cli/command_line.h"
#include "app/fonts/font_coverage.h"

#include "engine/scene/content_root.h"
#include "engine/scene/content_validator.h"

namespace {

constexpr const char* kUsage = "usage: torvex validate [--no-play] [--share K/N] [DIR | --content DIR]\n";

// Adds a plain "s": 1 gives "1 scene", while 0 and 2 give "0 scenes" and "2 scenes".
std::string Plural(int count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Texts with a character the game's font cannot draw (it would show as "?").
std::vector<std::string> FontErrors(const std::filesystem::path& dir) {
  const std::vector<app::fonts::ContentText> texts = app::fonts::CollectContentTexts(dir);
  // Without texts no font is needed, so a folder with none passes even when the font is absent.
  if (texts.empty()) return {};
  const std::filesystem::path fontFile = app::fonts::FindGameFont(dir);
  if (fontFile.empty()) return {"fonts/DejaVuSans.ttf: the game's font is missing"};
  std::optional<std::vector<unsigned char>> bytes = app::fonts::ReadFile(fontFile);
  // Stands for a failed read, where Load is never called; when Load runs, it gets this string to
  // put its own reason in.
  std::string error = "could not be read";
  std::optional<app::fonts::FontCoverage> font;
  if (bytes) font = app::fonts::FontCoverage::Load(std::move(*bytes), error);
  if (!font) return {fontFile.string() + ": " + error};
  return app::fonts::MissingGlyphErrors(texts, *font, fontFile.filename().string());
}

// "K/N" with 1 ≤ K ≤ N ≤ 1000.
std::optional<LevelShare> ParseShare(const std::string& text) {
  // For "2/4" the slash is at 1, giving index 2 and count 4.
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  try {
    std::size_t used = 0;
    const int index = std::stoi(text.substr(0, slash), &used);
    // stoi stops quietly at the first odd character: "2x/4" reads 2 with `used` 1, but the slash
    // is at 2, so it is refused.
    if (used != slash) return std::nullopt;
    const std::string rest = text.substr(slash + 1);
    const int count = std::stoi(rest, &used);
    // index ≥ 1 together with index ≤ count also rules out a count of zero or less.
    if (used != rest.size() || index < 1 || index > count || count > 1000) return std::nullopt;
    return LevelShare{index, count};
  } catch (const std::exception&) {
    // stoi throws on an empty or non-numeric part, as in "/4", and on a number too big for int;
    // each counts as a malformed share.
    return std::nullopt;
  }
}

}  // namespace

int RunValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const LevelPlayer& playLevels, const ContentRules& gameRules) {
  bool noPlay = false;
  std::optional<std::string> folder;
  std::optional<std::string> contentOption;
  CLI::App command("Checks every scene, template and data asset; then the autopilot plays every level.",
                   "torvex validate");
  std::optional<std::string> shareText;
  command.add_flag("--no-play", noPlay, "check the content only");
  command.add_option("--share", shareText, "play only share K of N of the build list's scenes (K/N)");
  command.add_option("dir", folder, "the content folder (default: the game's content)");
  app::cli::AddContentOption(command, contentOption);
  if (std::optional<int> stop = app::cli::ParseCommandLine(command, kUsage, args, out, err)) return *stop;
  // Naming the same folder both ways is accepted; the comparison is of the text, so "content" and
  // "content/" differ.
  if (folder && contentOption && *folder != *contentOption) {
    err << "torvex validate: give the content folder once (DIR or --content)\n" << kUsage;
    return 2;
  }
  // The default, 1 of 1, means the whole build list.
  LevelShare share;
  if (shareText) {
    const std::optional<LevelShare> parsed = ParseShare(*shareText);
    if (!parsed) {
      err << "torvex validate: --share takes K/N, with 1 <= K <= N (for example 2/4)\n" << kUsage;
      return 2;
    }
    share = *parsed;
  }
  const bool play = !noPlay;
  if (contentOption) folder = contentOption;
  const std::filesystem::path dir = folder ? std::filesystem::path(*folder) : engine::ContentDir();

  engine::ValidationReport report = engine::ValidateContent(dir);
  if (gameRules) {
    for (std::string& line : gameRules(dir)) report.errors.push_back(std::move(line));
  }
  // Added before anything is printed, so the error count below covers all the sources.
  for (std::string& line : FontErrors(dir)) report.errors.push_back(std::move(line));
  for (const std::string& line : report.errors) err << line << "\n";
  const std::string checked = Plural(report.scenes, "scene") + ", " + Plural(report.templates, "template") +
                              ", " + Plural(report.assets, "data asset");
  if (!report.ok()) {
    err << Plural(static_cast<int>(report.errors.size()), "error") << " in " << checked << "\n";
    return 1;
  }
  out << "content OK: " << checked << "\n";
  // Any status but 0 from the player becomes 1, which keeps 2 for usage errors alone.
  if (play && playLevels) return playLevels(dir, share, out, err) == 0 ? 0 : 1;
  return 0;
}
