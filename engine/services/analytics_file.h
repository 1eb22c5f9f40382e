#pragma once
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace engine::services {

// analytics.jsonl of a data folder, kept open between events; opened again when the folder changes.
class AnalyticsFile {
 public:
  AnalyticsFile() = default;
  ~AnalyticsFile();
  AnalyticsFile(const AnalyticsFile&) = delete;
  AnalyticsFile& operator=(const AnalyticsFile&) = delete;

  // Appends `line` and a newline and flushes; false when the file cannot be opened or written.
  bool Append(const std::filesystem::path& dir, std::string_view line);

 private:
  void Close();

  std::FILE* file_ = nullptr;
  std::filesystem::path dir_;  // the folder of the open file
};

}  // namespace engine::services
