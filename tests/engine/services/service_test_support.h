#pragma once
// Helpers of the platform service tests: a trace sink that keeps what it is given, and a temporary
// data folder installed as DataDir() for the length of a test.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/data_dir.h"
#include "engine/core/trace.h"
#include "tests/support/scratch_dir.h"

namespace engine::services::testing {

class TraceRecorder final : public TraceSink {
 public:
  struct Record {
    std::string kind;
    nlohmann::json fields;
  };

  TraceRecorder() { trace::SetSink(this); }
  ~TraceRecorder() override { trace::SetSink(nullptr); }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  void Write(std::string_view kind, nlohmann::json fields) override {
    records.push_back({std::string(kind), std::move(fields)});
  }

  std::vector<nlohmann::json> Of(std::string_view kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& record : records) {
      if (record.kind == kind) out.push_back(record.fields);
    }
    return out;
  }
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> out;
    for (const auto& fields : Of("log")) out.push_back(fields.at("text").get<std::string>());
    return out;
  }
  std::string Everything() const {
    std::string out;
    for (const auto& record : records) out += record.kind + " " + record.fields.dump() + "\n";
    return out;
  }

  std::vector<Record> records;
};

class TempDataDir {
 public:
  TempDataDir() : previous_(DataDir()) { SetDataDir(dir_.path()); }
  ~TempDataDir() { SetDataDir(previous_); }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& Path() const { return dir_.path(); }

 private:
  torvex_test::ScratchDir dir_{"torvex-services"};
  std::filesystem::path previous_;
};

// For the tests that talk to real sockets: pumps until `done` holds or `limit` of wall time passes.
inline bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace engine::services::testing
