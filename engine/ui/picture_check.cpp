/*
 * Walks a PNG from its signature to the IEND chunk, reading each chunk's length and type and
 * skipping its data, so checksums and pixels are not judged.
 */
#include "engine/ui/picture_check.h"

#include <cstdint>

namespace engine {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::string PictureProblem(std::string_view bytes) {
  if (bytes.substr(0, kPngSignature.size()) != kPngSignature) return "not a PNG picture";
  std::size_t at = kPngSignature.size();
  while (at < bytes.size()) {
    if (bytes.size() - at < 12) return "a chunk is cut short";
    const std::uint64_t length = BigEndian32(bytes, at);
    // At least 12 bytes remain here for length, type and checksum, so the subtraction cannot wrap:
    // with 20 left, a length of 8 passes and 9 fails.
    if (length > bytes.size() - at - 12) return "a chunk runs past the end of the file";
    const std::string_view type = bytes.substr(at + 4, 4);
    at += 12 + static_cast<std::size_t>(length);
    if (type == "IEND") return {};
  }
  return "the picture has no end";
}

}  // namespace engine
