#pragma once
// Small fixtures for preference tests: a temporary directory and a trace sink that keeps records.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "tests/support/scratch_dir.h"

namespace prefs_test {

// A fresh directory, removed with everything in it when the test ends.
class TempDir {
 public:
  const std::filesystem::path& Path() const { return dir_.path(); }

 private:
  torvex_test::ScratchDir dir_{"torvex-prefs"};
};

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Files in `dir` whose name starts with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            std::string_view prefix) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

struct TraceRecord {
  std::string kind;
  nlohmann::json fields;
};

// Installed for its lifetime; the previous (absent) sink comes back afterwards.
class RecordingSink final : public engine::TraceSink {
 public:
  RecordingSink() { engine::trace::SetSink(this); }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;
  ~RecordingSink() override { engine::trace::SetSink(nullptr); }

  void Write(std::string_view kind, nlohmann::json fields) override {
    records.push_back({std::string(kind), std::move(fields)});
  }
  std::vector<nlohmann::json> Of(std::string_view kind) const {
    std::vector<nlohmann::json> result;
    for (const auto& record : records) {
      if (record.kind == kind) result.push_back(record.fields);
    }
    return result;
  }

  std::vector<TraceRecord> records;
};

}  // namespace prefs_test
