#pragma once
// Scenes of the build list (content/build.json), loaded by name or build index, at once or in the
// background. Added to the world as a module:
//
//   world.AddModule(std::make_unique<engine::SceneManager>(world));     // content: ContentDir()
//   ...
//   engine::SceneManager::Get().LoadScene("Level2");                     // from game code
//
// Loading a scene "at once" happens at the end of the current frame (after removals): the new
// scene's objects are built and bound, then every object of the old scene that is not kept across
// loads (World::KeepAcrossLoads) is removed — its OnDisable/OnDestroy run — and then the new scene
// wakes (Awake, OnEnable). Its components get Start at the beginning of the next frame.
//
// A scene with a content error does not load: nothing of it stays, the old scene is untouched and
// the ContentError leaves World::Step (the front-end reports it; the headless runner exits 2).
//
// Trace records: {"kind": "scene", "name": NAME, "op": "load"} when a load begins (at the call for a
// background load, at the end of the frame for one at once) and "op": "loaded" once the scene is in
// place and awake. build.json is read once, when first needed.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world_module.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/build_list.h"
#include "engine/scene/content_root.h"
#include "engine/scene/resource_cache.h"

namespace engine {

class World;

class SceneManager final : public WorldModule {
 public:
  explicit SceneManager(World& world, const std::filesystem::path& contentDir = ContentDir());
  ~SceneManager() override;

  // The scene manager of World::Current(); a programming error (std::logic_error) without one.
  static SceneManager& Get();

  const ContentRoot& content() const { return resources_.content(); }
  ResourceCache& resources() { return resources_; }

  // --- the build list: build.json's scenes, then the scenes added with AddScene ---
  int sceneCountInBuildSettings() const;
  // Whether LoadScene(name) can work: the name is in the build list and its file is there.
  bool CanLoad(std::string_view name) const;
  std::optional<int> BuildIndexOf(std::string_view name) const;
  // "" for an index outside the list.
  std::string SceneNameAt(int buildIndex) const;
  // A scene that is not a file of the build list (a test fixture), as if it stood last in the list:
  // it is named by its "name" and uses the content folder's templates and assets. One named like a
  // scene of the build list stands in for it (same build index); adding a name again replaces the
  // earlier scene.
  void AddScene(nlohmann::json scene, std::string fileLabel);

  // "" and -1 before the first scene has loaded.
  const std::string& activeSceneName() const { return activeName_; }
  int activeSceneBuildIndex() const { return activeIndex_; }

  // --- loading. An unknown name or index is a ContentError at the call. ---
  // At the end of this frame; a second call in the same frame replaces the first.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // In the background; several run one after another.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // AddScene, then LoadScene of it (the headless runner's inline scenes).
  void LoadSceneFromJson(nlohmann::json scene, std::string fileLabel);
  // Loads right now, outside the frame: for front-ends before their first frame and for tools. Never
  // from a component's hook (its own object may go).
  void LoadSceneNow(std::string_view name);

  // How many objects of a background-loaded scene are prepared per frame.
  std::size_t asyncObjectsPerFrame = 64;

  void FrameEnd(World& world) override;

 private:
  struct Source {
    std::string name;
    std::string file;
    int buildIndex = -1;
    std::shared_ptr<const nlohmann::json> inlineScene;  // a scene added with AddScene
  };
  struct ExtraScene {
    std::string name;
    std::string fileLabel;
    std::shared_ptr<const nlohmann::json> scene;
  };

  const BuildList& buildList() const;
  Source Find(std::string_view name) const;
  Source Find(int buildIndex) const;
  std::size_t AddExtra(nlohmann::json scene, std::string fileLabel);
  std::vector<const ExtraScene*> AppendedExtras() const;
  const ExtraScene* FindExtra(std::string_view name) const;
  Source ExtraSource(const ExtraScene& extra) const;
  std::shared_ptr<AsyncOperation> StartAsync(Source source);
  void Perform(const Source& source);
  void Activate(const Source& source, const nlohmann::json& scene);
  void AdvanceAsync(AsyncOperation& op);
  void PrepareSome(AsyncOperation& op);

  World& world_;
  ResourceCache resources_;
  mutable std::optional<BuildList> buildList_;
  std::vector<ExtraScene> extras_;
  std::optional<Source> pending_;
  std::deque<std::shared_ptr<AsyncOperation>> async_;
  std::string activeName_;
  int activeIndex_ = -1;
};

}  // namespace engine
