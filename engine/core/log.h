#pragma once
// The application log: developer lines ("inter ready", "network error"), never shown to players.
// Lines go to the trace (kind "log") and, when echo is on, to standard error.
#include <string_view>

namespace engine::log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void SetEcho(bool echoToStderr);

}  // namespace engine::log
