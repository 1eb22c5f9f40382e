// Any bytes as a JSON file: parsed, or refused with a content error; never a crash or a hang.
#include <cstdint>

#include "engine/core/content_error.h"
#include "engine/core/json_read.h"
#include "engine/core/printable_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const nlohmann::json json = engine::ParseJsonText(torvex_fuzz::AsText(data, size), "fuzz.json");
    // What was read dumps back as valid UTF-8 JSON and reads the same again.
    const std::string text = json.dump();
    if (engine::ParseJsonText(text, "again.json") != json) __builtin_trap();
  } catch (const engine::ContentError& e) {
    if (!engine::IsValidUtf8(e.what())) __builtin_trap();
  }
  return 0;
}
