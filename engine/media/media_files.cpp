#include "engine/media/media_files.h"

#include <fstream>
#include <iterator>

#include "engine/core/content_error.h"

namespace engine::media_detail {

std::string ReadMediaFile(const std::filesystem::path& file, const std::string& label,
                          std::string_view what) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw ContentError("no " + std::string(what) + " '" + label + "'");
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) throw ContentError(std::string(what) + " '" + label + "' cannot be read");
  return bytes;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& label,
                            std::string_view what) {
  const std::string text = ReadMediaFile(file, label, what);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // nlohmann reports a byte offset; a designer needs the line and column.
    std::size_t line = 1, column = 1;
    const std::size_t end = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw ContentError(
        label, "", "",
        "is not valid JSON (line " + std::to_string(line) + ", column " + std::to_string(column) + ")");
  }
}

}  // namespace engine::media_detail
