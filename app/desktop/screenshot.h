#pragma once
// Saving a frame as a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app::desktop {

// `rgba` holds width × height pixels, top row first. The file is written as RGB (the frame is
// opaque). False with `error` set when it cannot be written.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace app::desktop
