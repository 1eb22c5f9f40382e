#include "app/cli/validate_command.h"

#include "engine/scene/content_root.h"
#include "engine/scene/content_validator.h"

namespace {

constexpr const char* kUsage = "usage: torvex validate [--no-play] [DIR]\n";

std::string Plural(int count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

int RunValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const LevelPlayer& playLevels, const ContentRules& gameRules) {
  std::vector<std::string> operands;
  bool optionsEnded = false;
  bool play = true;
  for (const std::string& arg : args) {
    if (!optionsEnded && (arg == "-h" || arg == "--help")) {
      out << kUsage;
      return 0;
    }
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg == "--no-play") {
      play = false;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      err << "torvex validate: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() > 1) {
    err << kUsage;
    return 2;
  }
  const std::filesystem::path dir =
      operands.empty() ? engine::ContentDir() : std::filesystem::path(operands[0]);

  engine::ValidationReport report = engine::ValidateContent(dir);
  if (gameRules) {
    for (std::string& line : gameRules(dir)) report.errors.push_back(std::move(line));
  }
  for (const std::string& line : report.errors) err << line << "\n";
  const std::string checked = Plural(report.scenes, "scene") + ", " + Plural(report.templates, "template") +
                              ", " + Plural(report.assets, "data asset");
  if (!report.ok()) {
    err << Plural(static_cast<int>(report.errors.size()), "error") << " in " << checked << "\n";
    return 1;
  }
  out << "content OK: " << checked << "\n";
  if (play && playLevels) return playLevels(dir, out, err) == 0 ? 0 : 1;
  return 0;
}
