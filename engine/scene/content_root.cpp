/*
 * Turns content paths into files below one folder and reads them as text or JSON. Every read goes
 * through Resolve, which first checks the path's spelling and then where it ends up once links are
 * followed. The readers differ in how they place a failure: ReadText names the file itself, while
 * ReadReferencedJson leaves a refused path or missing file for the caller to place. The
 * process-wide folder setting is separate from ContentRoot objects, so changing it does not move
 * one that already exists.
 */
#include "engine/scene/content_root.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/content_error.h"
#include "engine/core/json_read.h"
#include "engine/core/printable_text.h"

#ifndef TORVEX_DEFAULT_CONTENT_DIR
#define TORVEX_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path> g_contentDir;

// weakly_canonical follows links in the part of the path that exists and only tidies the rest, so
// a folder or file that is not there yet still gets a usable path.
fs::path Canonical(const fs::path& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::absolute(path).lexically_normal() : canonical;
}

// Compares whole path elements, not characters: with root "/content", "/content2/a" is outside
// although the text starts the same. The root itself counts as inside.
bool IsInside(const fs::path& candidate, const fs::path& root) {
  auto rootEnd = root.end();
  // A trailing separator shows up as an empty last element; it is not part of the comparison.
  if (!root.empty() && std::prev(rootEnd)->empty()) --rootEnd;
  auto [r, c] = std::mismatch(root.begin(), rootEnd, candidate.begin(), candidate.end());
  return r == rootEnd;
}

}  // namespace

void CheckContentPath(std::string_view path) {
  // Runs for every reference a level makes, cached or not: plain string checks, no path objects.
  auto shown = [&] { return std::string(path); };
  if (path.empty()) throw ContentError("an empty path");
  if (path.find('\0') != std::string_view::npos)
    throw ContentError("path '" + shown() + "' holds a NUL character");
  if (path.find('\\') != std::string_view::npos)
    throw ContentError("path '" + shown() + "' must use '/' between folders");
  if (path.front() == '/') {
    throw ContentError("path '" + shown() + "' must be relative to the content folder");
  }
  // Looks at whole segments, so "a/../b" is refused at its second segment while "a..b" passes. For
  // the last segment find gives npos, which min cuts to the size; start then becomes size + 1 and
  // ends the loop.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..")
      throw ContentError("path '" + shown() + "' may not contain '..'");
    start = end + 1;
  }
}

ContentRoot::ContentRoot(const fs::path& dir) : dir_(Canonical(dir)) {}

fs::path ContentRoot::Resolve(std::string_view relativePath) const {
  CheckContentPath(relativePath);
  // The text check cannot see links, so the folder test has to run on the canonical path; dir_ was
  // made canonical the same way, which makes the two comparable.
  const fs::path resolved = Canonical(dir_ / fs::path(std::string(relativePath)));
  if (!IsInside(resolved, dir_)) {
    throw ContentError("path '" + std::string(relativePath) + "' leads outside the content folder");
  }
  return resolved;
}

bool ContentRoot::Exists(std::string_view relativePath) const {
  try {
    std::error_code ec;
    return fs::is_regular_file(Resolve(relativePath), ec);
  } catch (const ContentError&) {
    return false;
  }
}

std::string ContentRoot::ReadText(std::string_view relativePath) const {
  const std::string label(relativePath);
  fs::path file;
  try {
    file = Resolve(relativePath);
  } catch (const ContentError& e) {
    throw ContentError(label, "", "", e.message());
  }
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) throw ContentError(label, "", "", "file not found");
  // Binary mode keeps line endings as they are on every platform.
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw ContentError(label, "", "", "file cannot be read");
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

nlohmann::json ContentRoot::ReadJson(std::string_view relativePath) const {
  return ParseContentJson(ReadText(relativePath), std::string(relativePath));
}

nlohmann::json ContentRoot::ReadReferencedJson(std::string_view relativePath) const {
  // Resolve is called outside any try block so that its error keeps no location. ReadJson resolves
  // the path again, but from there on errors carry this file's name.
  std::error_code ec;
  if (!fs::is_regular_file(Resolve(relativePath), ec)) {
    throw ContentError("there is no file '" + std::string(relativePath) + "'");
  }
  return ReadJson(relativePath);
}

nlohmann::json ParseContentJson(std::string_view text, const std::string& fileLabel) {
  return ParseJsonText(text, fileLabel);
}

void SetContentDir(fs::path dir) {
  if (dir.empty()) {
    g_contentDir.reset();
  } else {
    g_contentDir = std::move(dir);
  }
}

fs::path ContentDir() {
  if (g_contentDir) return *g_contentDir;
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("TORVEX_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
  return TORVEX_DEFAULT_CONTENT_DIR;
}

}  // namespace engine
