// torvex_contact_sheet: lays screenshots out as one picture for people to look at (scripts/screens).
//
//   torvex_contact_sheet OUT.png COLUMNS THUMB_WIDTH LABEL=FILE.png ...
//
// Thumbnails keep their pictures' proportions, fill the sheet row by row and carry their label
// underneath in the game's font. A missing or unreadable picture leaves a dark cell marked "missing",
// so one failed moment does not lose the rest of the sheet.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include "app/fonts/font_coverage.h"
#include "app/fonts/utf8.h"

namespace {

constexpr int kGap = 6;
// The strip under each thumbnail; labels sit on a baseline 16 pixels into it, which leaves 6 for
// descenders.
constexpr int kLabelHeight = 22;
constexpr unsigned char kBackground[3] = {24, 26, 32};

struct Cell {
  std::string label;
  std::string file;
};

// Pixels lie row by row, three bytes each without padding, so rgb holds width * height * 3 bytes.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

std::optional<Image> Load(const std::string& file) {
  Image image;
  int channels = 0;
  // The final 3 asks for RGB whatever the file holds, so an alpha channel is dropped and grey is
  // expanded.
  unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
  if (data == nullptr) return std::nullopt;
  // The cast makes the product a size_t; 30000 x 30000 x 3 would overflow an int.
  image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 3);
  stbi_image_free(data);
  return image;
}

// Box-filtered down to `width` × `height`, written at (x0, y0) of the sheet.
void Blit(const Image& src, Image& sheet, int x0, int y0, int width, int height) {
  for (int y = 0; y < height; ++y) {
    // Each target row averages its own band of source rows: 10 rows shrunk to 4 give 0-2, 2-5, 5-7
    // and 7-10, end excluded, with no row lost or used twice. When enlarging, a band can come out
    // empty, and the max widens it to one row, so n is never 0 below.
    const int sy0 = y * src.height / height, sy1 = std::max(sy0 + 1, (y + 1) * src.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx0 = x * src.width / width, sx1 = std::max(sx0 + 1, (x + 1) * src.width / width);
      int sum[3] = {0, 0, 0}, n = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          const unsigned char* p = &src.rgb[(static_cast<std::size_t>(sy) * src.width + sx) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++n;
        }
      }
      // Nothing is clipped here, unlike in DrawText: the caller has to keep the whole target
      // rectangle inside the sheet.
      unsigned char* d = &sheet.rgb[(static_cast<std::size_t>(y0 + y) * sheet.width + x0 + x) * 3];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(sum[c] / n);
    }
  }
}

void DrawText(const stbtt_fontinfo* font, const std::string& text, Image& sheet, int x, int baseline) {
  // Without a font the sheet is still made, only without labels.
  if (font == nullptr) return;
  const float scale = stbtt_ScaleForPixelHeight(font, 16);
  float pen = static_cast<float>(x);
  for (std::size_t pos = 0; pos < text.size();) {
    // NextCodepoint moves pos forward; the loop has no increment of its own.
    const int cp = static_cast<int>(app::fonts::NextCodepoint(text, pos));
    int w = 0, h = 0, xoff = 0, yoff = 0, advance = 0, bearing = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(font, scale, scale, cp, &w, &h, &xoff, &yoff);
    for (int by = 0; by < h; ++by) {
      for (int bx = 0; bx < w; ++bx) {
        // yoff is measured from the baseline and is negative for the parts of a glyph above it.
        const int px = static_cast<int>(pen) + xoff + bx, py = baseline + yoff + by;
        // A label that runs over the edge of the sheet is cut there instead of writing outside the
        // buffer.
        if (px < 0 || py < 0 || px >= sheet.width || py >= sheet.height) continue;
        unsigned char* d = &sheet.rgb[(static_cast<std::size_t>(py) * sheet.width + px) * 3];
        const int a = bitmap[by * w + bx];
        // Blends towards light grey 235 by the glyph's coverage: over a background of 24, coverage
        // 0 keeps 24, 128 gives 129 and 255 gives 235.
        for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((d[c] * (255 - a) + 235 * a) / 255);
      }
    }
    stbtt_FreeBitmap(bitmap, nullptr);
    // Read for blank glyphs too, so a space moves the pen although it draws nothing.
    stbtt_GetCodepointHMetrics(font, cp, &advance, &bearing);
    pen += static_cast<float>(advance) * scale;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: torvex_contact_sheet OUT.png COLUMNS THUMB_WIDTH LABEL=FILE.png ...\n");
    return 2;
  }
  const std::string out = argv[1];
  // atoi gives 0 for text that is not a number, so the lower limits also cover mistyped arguments
  // and keep columns from being a zero divisor.
  const int columns = std::max(1, std::atoi(argv[2]));
  const int thumbWidth = std::max(16, std::atoi(argv[3]));
  std::vector<Cell> cells;
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t eq = arg.find('=');
    // Splits at the first '=', so a file name may contain one but a label may not. An argument
    // without '=' serves as both.
    cells.push_back(eq == std::string::npos ? Cell{arg, arg} : Cell{arg.substr(0, eq), arg.substr(eq + 1)});
  }

  std::vector<std::optional<Image>> images;
  int thumbHeight = thumbWidth * 16 / 9;  // the game's portrait shape, unless a picture says otherwise
  for (const Cell& c : cells) {
    images.push_back(Load(c.file));
    // Only the first picture can set the height, and all cells share it: 1080 x 2400 at width 160
    // gives 355. If that picture fails to load, the 16:9 shape stays.
    if (images.back() && images.size() == 1)
      thumbHeight = thumbWidth * images.back()->height / std::max(images.back()->width, 1);
  }

  std::optional<std::vector<unsigned char>> fontBytes = app::fonts::ReadFile(app::fonts::FindGameFont(
      std::string(TORVEX_SOURCE_DIR) + "/content"));
  stbtt_fontinfo fontInfo;
  const stbtt_fontinfo* font = nullptr;
  // stb_truetype reads glyphs from the caller's bytes, so fontBytes has to live as long as font is
  // used.
  if (fontBytes && stbtt_InitFont(&fontInfo, fontBytes->data(), 0) != 0) font = &fontInfo;

  // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  Image sheet;
  // One gap at the left and one after each column: 3 columns of 160 make 6 + 3 * 166 = 504.
  sheet.width = kGap + columns * (thumbWidth + kGap);
  sheet.height = kGap + rows * (thumbHeight + kLabelHeight + kGap);
  sheet.rgb.resize(static_cast<std::size_t>(sheet.width) * sheet.height * 3);
  for (std::size_t i = 0; i < sheet.rgb.size(); ++i) sheet.rgb[i] = kBackground[i % 3];

  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Cell 4 of a sheet with 3 columns lands in column 1 of row 1; at width 160 its x is 6 + 166 =
    // 172.
    const int x = kGap + static_cast<int>(i % columns) * (thumbWidth + kGap);
    const int y = kGap + static_cast<int>(i / columns) * (thumbHeight + kLabelHeight + kGap);
    if (images[i]) {
      Blit(*images[i], sheet, x, y, thumbWidth, thumbHeight);
      DrawText(font, cells[i].label, sheet, x + 2, y + thumbHeight + 16);
    } else {
      // The background stays as the dark cell, and the exit status is not affected.
      DrawText(font, cells[i].label + " (missing)", sheet, x + 2, y + thumbHeight + 16);
    }
  }
  // The last argument is the length of a row in bytes, and a result of 0 means the file was not
  // written.
  if (stbi_write_png(out.c_str(), sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3) == 0) {
    std::fprintf(stderr, "torvex_contact_sheet: could not write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %zu pictures, %d x %d\n", out.c_str(), cells.size(), sheet.width, sheet.height);
  return 0;
}
