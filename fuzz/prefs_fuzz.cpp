// Stored preference values, as a damaged or hand-edited store could hold them: any key, any type,
// any bytes. The game reads them with its defaults and every trace line stays valid JSON.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "app/sim/trace_writer.h"
#include "engine/core/trace.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_value.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::ostringstream out;
  app::sim::TraceWriter trace(out);
  engine::trace::SetSink(&trace);
  engine::Prefs::Install(std::make_unique<engine::MemoryPrefsStore>());

  // key length, key, then the value: 0 int, 1 float, 2 text.
  const std::size_t keyLength = std::min<std::size_t>(data[1], size - 2);
  const std::string key(reinterpret_cast<const char*>(data + 2), keyLength);
  const std::string rest(reinterpret_cast<const char*>(data + 2 + keyLength), size - 2 - keyLength);
  switch (data[0] % 3) {
    case 0: {
      std::int32_t value = 0;
      std::memcpy(&value, rest.data(), std::min(rest.size(), sizeof value));
      engine::Prefs::SetInt(key, value);
      break;
    }
    case 1: {
      float value = 0;
      std::memcpy(&value, rest.data(), std::min(rest.size(), sizeof value));
      engine::Prefs::SetFloat(key, value);
      break;
    }
    default:
      engine::Prefs::SetString(key, rest);
  }
  (void)engine::Prefs::GetInt(key, 1);
  (void)engine::Prefs::GetFloat(key, 1.5f);
  (void)engine::Prefs::GetString(key, "default");
  for (const engine::PrefsEntry& entry : engine::Prefs::Store().All())
    (void)engine::FormatPrefsValue(entry.value);
  engine::Prefs::DeleteAll();
  engine::trace::SetSink(nullptr);

  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (!nlohmann::json::accept(line)) __builtin_trap();
  }
  return 0;
}
