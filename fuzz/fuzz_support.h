#pragma once
// What the fuzz targets share: the fuzzer's bytes as text, and a private copy of the shipped content
// (a target that writes a file into it never touches the repository's content/).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace torvex_fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A copy of content/ made once per process in a fresh temporary folder, removed at exit.
const std::filesystem::path& ContentCopy();

// Registers the engine's and the game's types once, with the content folder set to ContentCopy().
void PrepareGame();

}  // namespace torvex_fuzz
