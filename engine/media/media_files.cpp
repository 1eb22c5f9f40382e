/*
 * Reads whole files into memory, optionally parsing them as JSON, and reports failures under the
 * caller's label instead of the disk path.
 */
#include "engine/media/media_files.h"

#include <fstream>
#include <iterator>

#include "engine/core/content_error.h"
#include "engine/core/json_read.h"

namespace engine::media_detail {

std::string ReadMediaFile(const std::filesystem::path& file, const std::string& label,
                          std::string_view what) {
  // With an error code the check returns false instead of throwing, so a directory or unreachable
  // path also ends in the "no …" message.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw ContentError("no " + std::string(what) + " '" + label + "'");
  // Binary mode keeps the bytes unchanged, which GLB and WAV data need.
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) throw ContentError(std::string(what) + " '" + label + "' cannot be read");
  return bytes;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& label,
                            std::string_view what) {
  return ParseJsonText(ReadMediaFile(file, label, what), label);
}

}  // namespace engine::media_detail
