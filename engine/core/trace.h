#pragma once
// The trace: one JSON record per notable thing the game does (a level event, a preference write, a
// sound, an ad call...). The headless runner installs a sink and prints the records; without a sink
// emitting costs one branch.
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // `fields` holds the kind-specific fields; the sink adds frame, time and time scale.
  virtual void Write(std::string_view kind, nlohmann::json fields) = 0;
};

namespace trace {
// The sink is not owned; the caller keeps it alive until it installs another one (or nullptr).
void SetSink(TraceSink* sink);
bool Enabled();
// The installed sink, or nullptr.
TraceSink* Sink();
void Emit(std::string_view kind, nlohmann::json fields);

// While it lives nothing is traced (work prepared ahead that the trace hears of when it is used);
// the sink installed before comes back when it goes.
class HeldBack {
 public:
  HeldBack() : sink_(Sink()) { SetSink(nullptr); }
  ~HeldBack() { SetSink(sink_); }
  HeldBack(const HeldBack&) = delete;
  HeldBack& operator=(const HeldBack&) = delete;

 private:
  TraceSink* sink_;
};
}  // namespace trace

}  // namespace engine
