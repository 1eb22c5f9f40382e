#pragma once
// Fixtures for progress tests: a fresh in-memory preferences store per test, and a trace sink that
// keeps the preference writes in order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"

namespace progress_test {

// Every test starts on a fresh install.
class FreshStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Prefs::Install(std::make_unique<engine::MemoryPrefsStore>()); }
  void TearDown() override { engine::Prefs::Install(nullptr); }
};

struct PrefWrite {
  std::string key;
  nlohmann::json value;
  bool operator==(const PrefWrite&) const = default;
};

inline void PrintTo(const PrefWrite& write, std::ostream* os) {
  *os << write.key << "=" << write.value.dump();
}

// Records the preference writes while it lives.
class PrefWriteRecorder final : public engine::TraceSink {
 public:
  PrefWriteRecorder() { engine::trace::SetSink(this); }
  PrefWriteRecorder(const PrefWriteRecorder&) = delete;
  PrefWriteRecorder& operator=(const PrefWriteRecorder&) = delete;
  ~PrefWriteRecorder() override { engine::trace::SetSink(nullptr); }

  void Write(std::string_view kind, nlohmann::json fields) override {
    if (kind == "pref") writes.push_back({fields["key"].get<std::string>(), fields["value"]});
  }

  std::vector<PrefWrite> writes;
};

}  // namespace progress_test
