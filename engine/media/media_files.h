#pragma once
// Reading media files from disk with errors a level designer can act on.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::media_detail {

// The file's bytes. A missing or unreadable file is a ContentError: "no <what> '<label>'".
std::string ReadMediaFile(const std::filesystem::path& file, const std::string& label, std::string_view what);
// ReadMediaFile, then strict JSON; a syntax error names `label`, the line and the column.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& label,
                            std::string_view what);

}  // namespace engine::media_detail
