/*
 * Wraps CLI11 so that a parse ends in one optional status: empty to go on, a value to stop with.
 */
#include "app/cli/command_line.h"

namespace app::cli {

std::optional<int> ParseCommandLine(CLI::App& command, const std::string& usage,
                                    const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
  // CLI11 takes the words last first.
  std::vector<std::string> words(args.rbegin(), args.rend());
  // CallForHelp derives from ParseError, so its handler must come first, or `--help` would be
  // reported as a usage error.
  try {
    command.parse(words);
  } catch (const CLI::CallForHelp&) {
    // CLI11's own heading is cut off up to "Options:", since `usage` already stands in its place.
    out << usage << command.help("", CLI::AppFormatMode::Normal).substr(command.help().find("Options:"));
    return 0;
  } catch (const CLI::ParseError& e) {
    err << command.get_name() << ": " << e.what() << "\n" << usage;
    return kUsageError;
  }
  return std::nullopt;
}

CLI::Option* AddContentOption(CLI::App& command, std::optional<std::string>& dir) {
  return command.add_option(
      "--content", dir, "read the game's content from this folder (else TORVEX_CONTENT_DIR, else content/)");
}

}  // namespace app::cli
