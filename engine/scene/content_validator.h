#pragma once
// Checks a content folder the way the game would load it: build.json, every scene of the build list,
// every template under templates/ and every data asset under data/ — built in a scratch world and
// taken down again without waking anything, so no game code runs. Every error is reported, not just
// the first of each file.
//
// Component and record types must be registered (TypeRegistry) before calling: the game's start-up
// registration, as `torvex validate` does before it checks.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ValidationReport {
  std::vector<std::string> errors;  // one line each: "file: object 'path': field 'name': message"
  int scenes = 0;
  int templates = 0;
  int assets = 0;

  bool ok() const { return errors.empty(); }
};

ValidationReport ValidateContent(const std::filesystem::path& contentDir);

}  // namespace engine
