// Any bytes as a WAV file: a clip, or a content error.
#include <cstdint>

#include "engine/core/content_error.h"
#include "engine/media/audio_clip.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    engine::DecodeWav(torvex_fuzz::AsText(data, size), "audio/fuzz.wav");
  } catch (const engine::ContentError&) {
  }
  return 0;
}
