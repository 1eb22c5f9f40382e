#pragma once
// A scene loading in the background (SceneManager::LoadSceneAsync). Over the following frames the
// scene file is read, parsed and prepared (the templates it places are loaded), one step per frame;
// progress climbs from 0 to 0.9. It stays at 0.9 while `allowSceneActivation` is false. Once
// allowed, at the end of a later frame the scene replaces the current one; progress reads 1 and
// isDone() true from then on.
//
// A load that fails (a content error) reports failed() and error(), stays not done, and its
// ContentError leaves World::Step for the front-end to report; the current scene stays as it was.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AsyncOperation {
 public:
  // While false, the operation waits at progress 0.9 and the current scene stays.
  bool allowSceneActivation = true;

  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;

  enum class Stage { Read, Parse, Prepare, Ready, Done, Failed };
  struct PendingObject {
    const nlohmann::json* json;
    const std::string* file;
    std::string path;
  };

  const nlohmann::json& scene() const { return inlineScene_ ? *inlineScene_ : scene_; }

  std::string sceneName_;
  std::string file_;
  int buildIndex_ = -1;
  std::shared_ptr<const nlohmann::json> inlineScene_;  // a scene added with AddScene
  Stage stage_ = Stage::Read;
  std::string text_;
  nlohmann::json scene_;
  std::vector<PendingObject> toPrepare_;
  std::vector<std::shared_ptr<const void>> preparedTemplates_;  // held until the scene is built
  std::size_t stepsDone_ = 0;
  std::size_t stepsTotal_ = 3;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
};

}  // namespace engine
