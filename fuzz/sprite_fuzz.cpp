// Sprite pictures: any bytes as a picture file, decoded as the desktop renderer decodes them (PNG,
// four channels), after the same structure check.
#include <cstdint>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 8192  // as app/desktop/stb_impl.cpp
#include <stb/stb_image.h>

#include "engine/ui/picture_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The renderer decodes only what passes the structure check.
  if (!engine::PictureProblem(torvex_fuzz::AsText(data, size)).empty()) return 0;
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  stbi_image_free(pixels);
  return 0;
}
