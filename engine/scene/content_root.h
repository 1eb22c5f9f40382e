#pragma once
// The content folder (scenes, templates, data assets, media) and the only way code turns a content
// path into a file: a path that is absolute, holds "..", or leads out of the folder through a link is
// refused, whatever wrote it (a scene, a scenario, the command line).
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class ContentRoot {
 public:
  // `dir` need not exist yet; it is made canonical as far as it does.
  explicit ContentRoot(const std::filesystem::path& dir);

  const std::filesystem::path& dir() const { return dir_; }

  // The file for a path relative to the folder ("scenes/Level1.json"). Throws ContentError (without a
  // location: the caller knows which file and field named the path) for a refused path.
  std::filesystem::path Resolve(std::string_view relativePath) const;
  // Whether the path is allowed and names a regular file.
  bool Exists(std::string_view relativePath) const;
  // The file's bytes; a missing or unreadable file is a ContentError naming `relativePath`.
  std::string ReadText(std::string_view relativePath) const;
  // ReadText, then ParseContentJson.
  nlohmann::json ReadJson(std::string_view relativePath) const;
  // ReadJson of a file another file refers to: a refused path or a missing file is an error without a
  // location, for the referring file to place; syntax errors still name this file.
  nlohmann::json ReadReferencedJson(std::string_view relativePath) const;

 private:
  std::filesystem::path dir_;
};

// Throws ContentError (without a location) for a path that is empty, absolute, holds "..", "\\" or NUL.
void CheckContentPath(std::string_view relativePath);

// Strict JSON; a syntax error is a ContentError naming `fileLabel`, the line and the column. Nesting
// deeper than 200 levels is refused.
nlohmann::json ParseContentJson(std::string_view text, const std::string& fileLabel);

// The content folder the game reads: the one set here, else $TORVEX_CONTENT_DIR, else the
// repository's content/ folder. An empty path goes back to that default.
void SetContentDir(std::filesystem::path dir);
std::filesystem::path ContentDir();

}  // namespace engine
