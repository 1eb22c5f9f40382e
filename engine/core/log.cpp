/*
 * Sends each line to the trace when tracing is enabled and, independently, to standard error when
 * echo is on.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>

#include "engine/core/printable_text.h"
#include "engine/core/trace.h"

namespace engine::log {
namespace {
bool g_echo = false;

void Write(const char* level, std::string_view text) {
  if (trace::Enabled()) trace::Emit("log", {{"text", std::string(text)}});
  if (g_echo) {
    // Only the echoed copy has malformed UTF-8 replaced; the trace receives the text as given.
    const std::string shown = ValidUtf8(text);
    std::fprintf(stderr, "[%s] %s\n", level, shown.c_str());
  }
}
}  // namespace

void Info(std::string_view text) { Write("info", text); }
void Warning(std::string_view text) { Write("warning", text); }
void Error(std::string_view text) { Write("error", text); }
void SetEcho(bool echoToStderr) { g_echo = echoToStderr; }

}  // namespace engine::log
