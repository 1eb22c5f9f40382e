/*
 * Walks the scenes of the build list, then the template files, then the data assets, and gathers
 * error lines into one report. Scenes and templates are built in a private world and removed
 * before their batch closes. All steps share one resource cache, so a resource loaded for one file
 * is reused by later ones. Guard turns exceptions into report lines, which lets the walk go on
 * after a bad file; an unreadable build list skips only the scenes, while a missing content folder
 * ends the run.
 */
#include "engine/scene/content_validator.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/content_error.h"
#include "engine/core/world.h"
#include "engine/scene/build_list.h"
#include "engine/scene/content_builder.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/template.h"
#include "engine/scene/time_span_check.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

class Checker {
 public:
  // Roots are built into the world's active scene, so one must be set before the first build.
  explicit Checker(const fs::path& dir) : cache_(dir) { world_.SetActiveScene(world_.NewSceneId()); }

  // Moves the report out on return, so a Checker serves a single run.
  ValidationReport Run() {
    const fs::path& dir = cache_.content().dir();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      report_.errors.push_back(dir.string() + ": no content folder here");
      return std::move(report_);
    }
    CheckScenes();
    for (const std::string& path : JsonFilesUnder("templates")) CheckTemplate(path);
    for (const std::string& path : JsonFilesUnder("data")) CheckAsset(path);
    return std::move(report_);
  }

 private:
  void Add(const std::string& line) {
    // The same problem can be met by several routes, for example in a template used by two scenes.
    // Lines with identical text are kept once, in the order first seen.
    if (seen_.insert(line).second) report_.errors.push_back(line);
  }

  void AddAll(const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors) Add(e.what());
  }

  // Runs `check`, turning anything it throws into an error line about `file`.
  template <typename Fn>
  void Guard(const std::string& file, Fn check) {
    try {
      check();
    } catch (const ContentError& e) {
      // An error that already names a file keeps its place, since it may belong to another file
      // than the one being checked; only one without a file is placed in `file`.
      Add(e.file().empty() ? ContentError(file, e.object(), e.field(), e.message()).what() : e.what());
    } catch (const std::exception& e) {
      Add(file + ": " + e.what());
    }
  }

  void CheckScenes() {
    const std::string file(kBuildListFile);
    if (!cache_.content().Exists(file)) {
      Add(file + ": file not found");
      return;
    }
    BuildList list;
    // Guard swallows the exception, so this flag is what tells a failed read from a list that is
    // really empty. Without it a syntax error would also be reported as an empty build list.
    bool read = false;
    Guard(file, [&] {
      list = BuildList::FromJson(cache_.content().ReadJson(file), file);
      read = true;
    });
    if (!read) return;
    if (list.size() == 0) {
      Add(ContentError(file, "", "scenes", "the build list is empty: the game starts with its first scene")
              .what());
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string& name = list.scenes()[i];
      const std::string sceneFile = SceneFile(name);
      ++report_.scenes;
      Guard(sceneFile, [&] {
        if (!cache_.content().Exists(sceneFile)) {
          // Exists answers false both for a refused path and for a missing file. Resolve is called
          // again just to get the reason for a refusal; when it does not throw, the file is simply
          // missing. Both errors point at the entry in the build list, counted from 0, because the
          // name is written there.
          try {
            cache_.content().Resolve(sceneFile);
          } catch (const ContentError& e) {
            throw ContentError(file, "", "scenes[" + std::to_string(i) + "]", e.message());
          }
          throw ContentError(file, "", "scenes[" + std::to_string(i) + "]", "no file " + sceneFile);
        }
        const nlohmann::json scene = cache_.content().ReadJson(sceneFile);
        AddAll(NegativeTimeSpansInObjects(scene, sceneFile));
        // The batch must be open before anything is built: components wake when it closes, and by
        // then Collect has removed them.
        World::Batch batch(world_);
        ContentBuilder builder(world_, cache_, ContentBuilder::OnError::Collect);
        builder.BuildScene(scene, sceneFile, name);
        Collect(builder);
      });
    }
  }

  // Cutting 10 characters from the front and 5 from the end relies on JsonFilesUnder giving paths
  // that start with "templates/" and end in ".json".
  void CheckTemplate(const std::string& relativeFile) {
    // "templates/screens/WinCanvas.json" → "screens/WinCanvas"
    const std::string path = relativeFile.substr(10, relativeFile.size() - 10 - 5);
    ++report_.templates;
    Guard(relativeFile, [&] {
      std::shared_ptr<const Template> tmpl = cache_.Load<Template>(path);
      AddAll(NegativeTimeSpansInObjects(tmpl->root, tmpl->file));
      World::Batch batch(world_);
      ContentBuilder builder(world_, cache_, ContentBuilder::OnError::Collect);
      builder.BuildTemplate(*tmpl, nullptr);
      Collect(builder);
    });
  }

  void CheckAsset(const std::string& relativeFile) {
    ++report_.assets;
    Guard(relativeFile, [&] {
      // ReadDataAsset adds ".json" itself, so the 5 characters are cut off here:
      // "data/guns/pistol.json" is passed as "data/guns/pistol". The null type accepts whichever
      // record type the file declares.
      ReadDataAsset(cache_, relativeFile.substr(0, relativeFile.size() - 5), nullptr);
      AddAll(NegativeTimeSpansInAsset(cache_.content().ReadJson(relativeFile), relativeFile));
    });
  }

  // Records the build's errors and takes it down before its batch closes, so nothing wakes.
  void Collect(ContentBuilder& builder) {
    for (const ContentError& e : builder.errors()) Add(e.what());
    builder.DestroyBuilt();
  }

  // Content paths of the .json files below `folder`, sorted so the report reads the same each run.
  std::vector<std::string> JsonFilesUnder(const std::string& folder) const {
    std::vector<std::string> files;
    const fs::path root = cache_.content().dir();
    std::error_code ec;
    // A missing folder is no error; it just has no files to check.
    if (!fs::is_directory(root / folder, ec)) return files;
    for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".json" || it->is_directory(ec)) continue;
      // generic_string writes '/' on every platform, which CheckContentPath demands and the prefix
      // cut in CheckTemplate counts on.
      files.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  World world_;
  ResourceCache cache_;
  ValidationReport report_;
  std::unordered_set<std::string> seen_;
};

}  // namespace

ValidationReport ValidateContent(const fs::path& contentDir) { return Checker(contentDir).Run(); }

}  // namespace engine
