/*
 * Keeps one append handle open across events and reopens it when the folder changes or a write has
 * failed.
 */
#include "engine/services/analytics_file.h"

#include <system_error>

namespace engine::services {

AnalyticsFile::~AnalyticsFile() { Close(); }

void AnalyticsFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool AnalyticsFile::Append(const std::filesystem::path& dir, std::string_view line) {
  if (file_ != nullptr && dir.native() != dir_.native()) Close();
  if (file_ == nullptr) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    file_ = std::fopen((dir / "analytics.jsonl").c_str(), "a");
    if (file_ == nullptr) return false;
    // Set only after a successful open, so dir_ describes the handle whenever file_ is not null.
    dir_ = dir;
  }
  // Flushing each line puts it in the file without waiting for Close.
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                       std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
  if (!written) Close();  // tried again, from a fresh open, with the next event
  return written;
}

}  // namespace engine::services
