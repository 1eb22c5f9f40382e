// Sprite files are checked before decoding, so a chunk that claims more than the file holds is refused.
#include "engine/ui/picture_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Builds one PNG chunk: a big-endian length (13 becomes 00 00 00 0D), the type, the data and four
// filler bytes where the checksum belongs. The length is passed apart from the data so that a test
// can make it lie. The well formed case is accepted with this filler, so the check must not start
// comparing checksums unless real ones are computed here.
std::string Chunk(std::string_view type, std::string_view data, std::uint32_t claimed) {
  std::string chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((claimed >> shift) & 0xff);
  chunk.append(type).append(data).append("CRC!");
  return chunk;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// The gigabyte case claims 0x40000000 bytes over three real ones. The cut one keeps 10 bytes of
// the header chunk: length, type and 2 of its 13 data bytes. The last one has whole chunks but no
// IEND.
TEST(PictureCheck, ChunksMustFitTheFile) {
  const std::string header = Chunk("IHDR", std::string(13, '\1'), 13);
  const std::string end = Chunk("IEND", "", 0);
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;  // "" when accepted
  };
  const Case cases[] = {
      {"well formed", kSignature + header + Chunk("IDAT", "xyz", 3) + end, ""},
      {"not a PNG", "GIF89a....", "not a PNG"},
      {"a chunk claiming a gigabyte", kSignature + header + Chunk("IDAT", "xyz", 0x40000000) + end,
       "past the end"},
      {"cut short", kSignature + header.substr(0, 10), "cut short"},
      {"no end", kSignature + header, "no end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string problem = PictureProblem(c.bytes);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "");
    } else {
      // Only a part of the message is matched, so its wording may grow around that phrase.
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
}

TEST(PictureCheck, TheShippedSpritesPassAndTheFuzzFindingDoesNot) {
  int shipped = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(TORVEX_SOURCE_DIR "/content/textures")) {
    if (entry.path().extension() != ".png") continue;
    ++shipped;
    EXPECT_EQ(PictureProblem(Read(entry.path())), "") << entry.path();
  }
  // Without this count an empty texture folder would pass, as the loop would have checked nothing.
  EXPECT_GT(shipped, 0);
  for (const char* finding :
       {"fuzz_sprite-header-claims-gigabytes.png", "fuzz_sprite-chunk-claims-gigabytes.png"}) {
    const std::string bytes = Read(std::filesystem::path(TORVEX_SOURCE_DIR "/fuzz/regressions") / finding);
    // Read gives an empty string for a file it can't open, so this tells a missing sample from a
    // refused one.
    ASSERT_FALSE(bytes.empty()) << finding;
    EXPECT_NE(PictureProblem(bytes), "") << finding;
  }
}

}  // namespace
}  // namespace engine
