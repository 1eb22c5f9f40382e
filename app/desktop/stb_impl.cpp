// The one translation unit that holds the stb image libraries' code (stb_truetype's is in app/fonts).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// A picture's header can claim any size: past this the decoder refuses it instead of asking for gigabytes.
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
