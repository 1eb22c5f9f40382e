/*
 * Reads and changes stored preferences from the command line. RunPrefsCommand checks the words in
 * full, then OpenStore picks the store, and one of Dump, Get, Set or DeleteAll works on it. Only
 * set and reset open for writing, and this decides whether a missing file is created or stands for
 * an empty store. Results go to `out` and problems to `err`, so the output of dump and get can be
 * piped.
 */
#include "app/cli/prefs_command.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/cli/command_line.h"
#include "engine/core/data_dir.h"
#include "engine/core/printable_text.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/sqlite_prefs_store.h"

namespace {

namespace fs = std::filesystem;

// These become the process's exit status, so scripts may depend on the numbers.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: torvex prefs [--data-dir DIR] dump\n"
    "       torvex prefs [--data-dir DIR] get KEY\n"
    "       torvex prefs [--data-dir DIR] set KEY int|float|text VALUE\n"
    "       torvex prefs [--data-dir DIR] reset\n";

// One line per key, so tabs, line breaks and backslashes inside keys and texts are escaped.
std::string Escaped(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // The backslash must be escaped too: otherwise a stored backslash followed by "t" would
      // print the same as a real tab.
      case '\\':
        result += "\\\\";
        break;
      case '\t':
        result += "\\t";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\r':
        result += "\\r";
        break;
      default:
        result += c;
    }
  }
  return result;
}

// Parses the whole word as a value of the type, or says what is wrong with it.
std::optional<engine::PrefsValue> ParseValue(engine::PrefsType type, const std::string& word,
                                             std::string& problem) {
  // from_chars works on a pointer range and does not depend on the locale, so a decimal point is a
  // point everywhere.
  const char* begin = word.data();
  const char* end = word.data() + word.size();
  switch (type) {
    case engine::PrefsType::Int: {
      std::int32_t value = 0;
      // Parsing stops at the first character that does not fit: "12abc" gives 12 with `stop` at
      // "a", so only `stop == end` proves that the whole word was used. "3000000000" is all digits
      // but exceeds the int32 range, so it gets the range message.
      auto [stop, ec] = std::from_chars(begin, end, value);
      if (ec == std::errc::result_out_of_range) {
        problem = "is out of range for an int (-2147483648 to 2147483647)";
      } else if (ec != std::errc() || stop != end || word.empty()) {
        problem = "is not a whole number";
      } else {
        return engine::PrefsValue(value);
      }
      return std::nullopt;
    }
    case engine::PrefsType::Float: {
      float value = 0.0f;
      auto [stop, ec] = std::from_chars(begin, end, value);
      if (ec == std::errc::result_out_of_range) {
        problem = "is out of range for a float";
      } else if (ec != std::errc() || stop != end || word.empty()) {
        // The range test has to come first, since "1e39" is well formed but too large for a float
        // and would otherwise be called no number.
        problem = "is not a number";
      } else if (!std::isfinite(value)) {
        // from_chars accepts "inf" and "nan" as floats, so they get this far and are refused here.
        problem = "is not a finite number";
      } else {
        return engine::PrefsValue(value);
      }
      return std::nullopt;
    }
    case engine::PrefsType::Text:
      // The game shows and traces stored texts; bytes that are not UTF-8 would come out garbled.
      if (!engine::IsValidUtf8(word)) {
        problem = "is not UTF-8 text";
        return std::nullopt;
      }
      return engine::PrefsValue(word);
  }
  // Reached only if `type` holds none of the listed values; `problem` is then left as it was.
  return std::nullopt;
}

// Reading commands do not create anything: no file means no preferences yet.
std::unique_ptr<engine::PrefsStore> OpenStore(const fs::path& dataDir, bool forWriting, std::ostream& err) {
  const fs::path file = engine::PrefsFilePath(dataDir);
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is missing still counts as
  // present and goes on to the real open.
  if (!forWriting && !fs::exists(fs::symlink_status(file, ec))) {
    // An empty store lets the callers work unchanged: dump prints nothing and succeeds, get
    // reports the key as absent.
    return std::make_unique<engine::MemoryPrefsStore>();
  }
  if (forWriting) {
    // A folder that already exists is no error here, so this also serves every later write.
    fs::create_directories(dataDir, ec);
    if (ec) {
      err << "torvex prefs: cannot create the data directory " << dataDir.string() << ": " << ec.message()
          << "\n";
      return nullptr;
    }
  }
  engine::SqlitePrefsOpenResult opened = engine::OpenSqlitePrefsFile(file);
  // A warning, not a failure: the command carries on with the fresh store, so a dump after this
  // shows no old values. Reading commands can get here too.
  if (opened.movedAside) {
    err << "torvex prefs: the preferences file was damaged; it is kept as " << opened.movedAside->string()
        << " and a fresh one was started\n";
  }
  if (!opened.store) {
    err << "torvex prefs: " << opened.error << "\n";
    return nullptr;
  }
  // The move is needed: `store` is a member of a local, which a return statement does not move by
  // itself, and a unique_ptr cannot be copied.
  return std::move(opened.store);
}

int Dump(engine::PrefsStore& store, std::ostream& out) {
  for (const engine::PrefsEntry& entry : store.All()) {
    // Key and value are escaped separately, so the two tabs written here are the only raw ones in
    // the line.
    out << Escaped(entry.key) << '\t' << engine::PrefsTypeName(entry.type) << '\t'
        << Escaped(engine::FormatPrefsValue(entry.value)) << '\n';
  }
  return kOk;
}

int Get(engine::PrefsStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
  std::optional<engine::PrefsValue> value;
  // The store is asked by type, and the caller does not know the type, so each getter is tried in
  // turn until one answers.
  if (auto i = store.GetInt(key)) {
    value = *i;
  } else if (auto f = store.GetFloat(key)) {
    value = *f;
  } else if (auto text = store.GetText(key)) {
    value = std::move(*text);
  }
  if (!value) {
    err << "torvex prefs: no preference named \"" << key << "\" is stored\n";
    return kFailed;
  }
  // Printed raw, unlike in dump: a text with line breaks comes out as it is stored, over several
  // lines.
  out << engine::FormatPrefsValue(*value) << '\n';
  return kOk;
}

int Set(engine::PrefsStore& store, const std::string& key, const engine::PrefsValue& value,
        std::ostream& err) {
  bool stored = false;
  // The type inside the variant chooses the setter, so "5" given as float is stored as a float.
  // The last branch counts on text being the only type left; std::get would throw for another.
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    stored = store.SetInt(key, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    stored = store.SetFloat(key, *f);
  } else {
    stored = store.SetText(key, std::get<std::string>(value));
  }
  if (stored) return kOk;
  err << "torvex prefs: \"" << key << "\" could not be saved\n";
  return kFailed;
}

// For mistakes in the words themselves, where seeing the usage helps; failures of the store print
// their message alone.
int Usage(std::ostream& err, std::string_view problem) {
  err << "torvex prefs: " << problem << "\n" << kUsageText;
  return kUsage;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> dataDirOption;
  std::vector<std::string> words;  // the subcommand and its arguments
  CLI::App commandLine("Looks into or changes the saved preferences.", "torvex prefs");
  commandLine.add_option("--data-dir", dataDirOption, "the profile (default: the game's own)");
  commandLine.add_option("words", words, "dump | get KEY | set KEY TYPE VALUE | reset");
  if (std::optional<int> stop = app::cli::ParseCommandLine(commandLine, kUsageText, args, out, err))
    return *stop;
  // Catches `--data-dir ""`, often an unset shell variable, before an empty path can reach
  // ResolveDataDir.
  if (dataDirOption && dataDirOption->empty()) return Usage(err, "--data-dir needs a directory");
  if (words.empty()) return Usage(err, "missing command");

  const std::string& command = words[0];
  // Counts the subcommand itself: "set volume float 0.5" is 4 words. 0 is free to mean "unknown",
  // because an empty command line has already been turned away.
  const std::size_t wanted = command == "dump" || command == "reset" ? 1
                             : command == "get"                      ? 2
                             : command == "set"                      ? 4
                                                                     : 0;
  if (wanted == 0) return Usage(err, "unknown command \"" + command + "\"");
  if (words.size() != wanted) return Usage(err, "wrong number of arguments for " + command);

  // Values are checked before the store is touched, so a typo changes nothing.
  std::optional<engine::PrefsValue> value;
  // The word count has been checked, so words[1] to words[3] exist here.
  if (command == "set") {
    const std::optional<engine::PrefsType> type = engine::ParsePrefsTypeName(words[2]);
    if (!type) return Usage(err, "unknown type \"" + words[2] + "\" (use int, float or text)");
    if (!engine::IsValidUtf8(words[1])) {
      // The key is not valid UTF-8, so it goes through PrintableText before it is shown.
      err << "torvex prefs: the key \"" << engine::PrintableText(words[1]) << "\" is not UTF-8 text\n";
      return kUsage;
    }
    std::string problem;
    value = ParseValue(*type, words[3], problem);
    if (!value) {
      err << "torvex prefs: \"" << engine::PrintableText(words[3]) << "\" " << problem << "\n";
      return kUsage;
    }
  }

  // The option is a string and ResolveDataDir takes an optional path, so both branches spell out
  // the optional to give the conditional one type.
  const fs::path dataDir =
      engine::ResolveDataDir(dataDirOption ? std::optional<fs::path>(*dataDirOption) : std::nullopt);
  const bool forWriting = command == "set" || command == "reset";
  std::unique_ptr<engine::PrefsStore> store = OpenStore(dataDir, forWriting, err);
  if (!store) return kFailed;

  if (command == "dump") return Dump(*store, out);
  if (command == "get") return Get(*store, words[1], out, err);
  // `value` is set whenever the command is set, since a failed parse has returned above.
  if (command == "set") return Set(*store, words[1], *value, err);
  // Only reset is left: other commands have returned, and unknown ones were refused by the word
  // count.
  if (!store->DeleteAll()) {
    err << "torvex prefs: the preferences could not be reset\n";
    return kFailed;
  }
  return kOk;
}
