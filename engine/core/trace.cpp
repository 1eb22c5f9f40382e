/*
 * Holds one sink pointer shared by all threads and forwards records to it, dropping them when none
 * is installed.
 */
#include "engine/core/trace.h"

namespace engine::trace {
namespace {
TraceSink* g_sink = nullptr;
}

void SetSink(TraceSink* sink) { g_sink = sink; }
bool Enabled() { return g_sink != nullptr; }
TraceSink* Sink() { return g_sink; }
void Emit(std::string_view kind, nlohmann::json fields) {
  if (g_sink) g_sink->Write(kind, std::move(fields));
}

}  // namespace engine::trace
