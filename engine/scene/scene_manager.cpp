/*
 * Finds scenes by name or build index and replaces the world's scene with a newly built one. A
 * request is first resolved to a Source, so an unknown scene fails at the call. LoadScene leaves
 * the Source in pending_ for FrameEnd, LoadSceneNow performs it directly, and LoadSceneAsync
 * queues an operation that FrameEnd moves on by one stage a frame. These routes meet in Activate,
 * which builds the new scene before it unloads the old. Scenes added from code sit in extras_ and
 * are searched ahead of the build list.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/content_error.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/content_builder.h"
#include "engine/scene/error_location.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

void EmitScene(const std::string& name, const char* op) {
  if (trace::Enabled()) trace::Emit("scene", {{"name", name}, {"op", op}});
}

// Objects of a scene file, down to the depth the builder accepts.
std::size_t CountObjects(const nlohmann::json& objects, int depth = 0) {
  if (!objects.is_array() || depth > 64) return 0;
  std::size_t count = 0;
  for (const nlohmann::json& object : objects) {
    // Entries that are not objects count too, as PrepareSome spends a turn on them as well.
    ++count;
    if (object.is_object()) {
      if (auto children = object.find("children"); children != object.end()) {
        count += CountObjects(*children, depth + 1);
      }
    }
  }
  return count;
}

std::string JoinPath(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

}  // namespace

SceneManager::SceneManager(World& world, const std::filesystem::path& contentDir)
    : world_(world), resources_(contentDir) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() {
  World* world = World::Current();
  SceneManager* scenes = world != nullptr ? world->GetModule<SceneManager>() : nullptr;
  if (scenes == nullptr) throw std::logic_error("the current world has no SceneManager");
  return *scenes;
}

// ---------------------------------------------------------------------------------------------------
// The build list

const BuildList& SceneManager::buildList() const {
  // If Load throws, buildList_ stays empty and the next call reads the file again.
  if (!buildList_) buildList_ = BuildList::Load(content());
  return *buildList_;
}

// Added scenes that share a name with the build list stand in for that entry; the others follow it.
std::vector<const SceneManager::ExtraScene*> SceneManager::AppendedExtras() const {
  // The pointers lead into extras_, so they hold only until the next AddExtra.
  std::vector<const ExtraScene*> appended;
  for (const ExtraScene& extra : extras_) {
    if (!buildList().IndexOf(extra.name)) appended.push_back(&extra);
  }
  return appended;
}

const SceneManager::ExtraScene* SceneManager::FindExtra(std::string_view name) const {
  for (const ExtraScene& extra : extras_) {
    if (extra.name == name) return &extra;
  }
  return nullptr;
}

int SceneManager::sceneCountInBuildSettings() const {
  return static_cast<int>(buildList().size() + AppendedExtras().size());
}

bool SceneManager::CanLoad(std::string_view name) const {
  // An added scene has its JSON in memory, so no file has to exist.
  if (FindExtra(name) != nullptr) return true;
  return buildList().IndexOf(name).has_value() && content().Exists(SceneFile(name));
}

std::optional<int> SceneManager::BuildIndexOf(std::string_view name) const {
  if (auto index = buildList().IndexOf(name)) return index;
  const auto appended = AppendedExtras();
  for (std::size_t i = 0; i < appended.size(); ++i) {
    // With three scenes in build.json, the first appended scene gets 3 + 0 = 3.
    if (appended[i]->name == name) return static_cast<int>(buildList().size() + i);
  }
  return std::nullopt;
}

std::string SceneManager::SceneNameAt(int buildIndex) const {
  // The range is checked before the cast, which would turn -1 into a huge index.
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return {};
  const auto index = static_cast<std::size_t>(buildIndex);
  // The reverse of BuildIndexOf: with three scenes in build.json, index 4 is the appended scene at
  // 4 - 3 = 1.
  return index < buildList().size() ? buildList().scenes()[index]
                                    : AppendedExtras()[index - buildList().size()]->name;
}

void SceneManager::AddScene(nlohmann::json scene, std::string fileLabel) {
  AddExtra(std::move(scene), std::move(fileLabel));
}

std::size_t SceneManager::AddExtra(nlohmann::json scene, std::string fileLabel) {
  auto name = scene.is_object() ? scene.find("name") : scene.end();
  if (!scene.is_object() || name == scene.end() || !name->is_string() ||
      name->get_ref<const std::string&>().empty()) {
    throw ContentError(fileLabel, "", "name", "an inline scene needs a \"name\"");
  }
  // Braces evaluate from left to right, so the name is copied out through its iterator before the
  // scene is moved away.
  ExtraScene extra{name->get<std::string>(), std::move(fileLabel),
                   std::make_shared<const nlohmann::json>(std::move(scene))};
  auto same =
      std::find_if(extras_.begin(), extras_.end(), [&](const ExtraScene& e) { return e.name == extra.name; });
  // Replacing in place keeps the scene's position, and so its build index. A load requested
  // earlier holds its own reference to the JSON it was given.
  if (same != extras_.end()) {
    *same = std::move(extra);
    return static_cast<std::size_t>(same - extras_.begin());
  }
  extras_.push_back(std::move(extra));
  return extras_.size() - 1;
}

SceneManager::Source SceneManager::ExtraSource(const ExtraScene& extra) const {
  return {extra.name, extra.fileLabel, BuildIndexOf(extra.name).value_or(-1), extra.scene};
}

SceneManager::Source SceneManager::Find(std::string_view name) const {
  if (const ExtraScene* extra = FindExtra(name)) return ExtraSource(*extra);
  // A null inlineScene means the scene is read from its file. The file is not looked for here, so
  // a missing one shows only when it is read.
  if (auto index = buildList().IndexOf(name)) return {std::string(name), SceneFile(name), *index, nullptr};
  throw ContentError(std::string(kBuildListFile), "", "",
                     "scene '" + std::string(name) + "' is not in the build list");
}

SceneManager::Source SceneManager::Find(int buildIndex) const {
  const std::string name = SceneNameAt(buildIndex);
  if (name.empty()) {
    throw ContentError(std::string(kBuildListFile), "", "",
                       "no scene at build index " + std::to_string(buildIndex) + " (there are " +
                           std::to_string(sceneCountInBuildSettings()) + ")");
  }
  // Going through the name lets an added scene stand in for the build list's entry at this index.
  return Find(name);
}

// ---------------------------------------------------------------------------------------------------
// Loading at once

void SceneManager::LoadScene(std::string_view name) { pending_ = Find(name); }
// Find throws before the assignment, so a bad index leaves an earlier request in place.
void SceneManager::LoadScene(int buildIndex) { pending_ = Find(buildIndex); }

void SceneManager::LoadSceneFromJson(nlohmann::json scene, std::string fileLabel) {
  pending_ = ExtraSource(extras_[AddExtra(std::move(scene), std::move(fileLabel))]);
}

void SceneManager::LoadSceneNow(std::string_view name) { Perform(Find(name)); }

void SceneManager::FrameEnd(World&) {
  if (pending_) {
    // Taken out before the load: a LoadScene called by a hook meanwhile is kept for the next
    // frame, and a load that throws is not tried again.
    const Source source = std::move(*pending_);
    pending_.reset();
    Perform(source);
  }
  if (!async_.empty()) AdvanceAsync(*async_.front());
}

void SceneManager::Perform(const Source& source) {
  EmitScene(source.name, "load");
  if (source.inlineScene) {
    Activate(source, *source.inlineScene);
  } else {
    Activate(source, content().ReadJson(source.file));
  }
}

void SceneManager::Activate(const Source& source, const nlohmann::json& scene) {
  const int previous = world_.activeSceneId();
  const int id = world_.NewSceneId();
  // The new id is active while the builder runs; roots that carry it are spared by the unloading
  // below.
  world_.SetActiveScene(id);
  {
    // The batch ends with this block, after the old scenes are unloaded and the active name and
    // index are set. The order matters: the new objects wake with the old ones gone and find their
    // own scene reported as active.
    World::Batch batch(world_);
    ContentBuilder builder(world_, resources_);
    try {
      builder.BuildScene(scene, source.file, source.inlineScene ? std::string_view{} : source.name);
    } catch (...) {
      // The old scenes have not been touched yet, so the active id is what this method has to put
      // back.
      world_.SetActiveScene(previous);
      throw;
    }
    // The old scene goes (its OnDisable/OnDestroy run) before the new one wakes.
    std::vector<int> old;
    // Ids are gathered first, each one once, so that unloading does not disturb the walk over the
    // roots. Roots of scenes 1, 1 and 2, with 2 the new one, give just 1.
    for (GameObject* root : world_.Roots()) {
      const int scene = root->sceneId();
      if (scene != id && scene != kPersistentScene && std::find(old.begin(), old.end(), scene) == old.end()) {
        old.push_back(scene);
      }
    }
    for (int scene : old) world_.UnloadScene(scene);
    activeName_ = source.name;
    activeIndex_ = source.buildIndex;
  }
  EmitScene(source.name, "loaded");
}

// ---------------------------------------------------------------------------------------------------
// Loading in the background

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return StartAsync(Find(name));
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return StartAsync(Find(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(Source source) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = std::move(source.name);
  op->file_ = std::move(source.file);
  op->buildIndex_ = source.buildIndex;
  op->inlineScene_ = std::move(source.inlineScene);
  async_.push_back(op);
  // The name is read from the operation, as source.name has been moved from.
  EmitScene(op->sceneName_, "load");
  return op;
}

void SceneManager::AdvanceAsync(AsyncOperation& op) {
  using Stage = AsyncOperation::Stage;
  try {
    switch (op.stage_) {
      case Stage::Read:
        // An inline scene has nothing to read or parse, but still spends a frame in each of the
        // two stages.
        if (!op.inlineScene_) op.text_ = content().ReadText(op.file_);
        op.stage_ = Stage::Parse;
        break;
      case Stage::Parse: {
        if (!op.inlineScene_) {
          op.scene_ = ParseContentJson(op.text_, op.file_);
          op.text_.clear();
        }
        const nlohmann::json& scene = op.scene();
        if (scene.is_object()) {
          if (auto objects = scene.find("objects"); objects != scene.end() && objects->is_array()) {
            // toPrepare_ is a stack, so pushing in reverse makes the objects come off in file
            // order. Its pointers lead into the operation's JSON and file name, which must stay in
            // place until the stack is empty.
            for (auto it = objects->rbegin(); it != objects->rend(); ++it)
              op.toPrepare_.push_back({&*it, &op.file_, ""});
            const std::size_t perFrame = std::max<std::size_t>(1, asyncObjectsPerFrame);
            // Read and Parse are the 2; the rest is the object count over perFrame, rounded up.
            // 130 objects at 64 a frame give (130 + 63) / 64 = 3, so 5 steps.
            op.stepsTotal_ = 2 + std::max<std::size_t>(1, (CountObjects(*objects) + perFrame - 1) / perFrame);
          }
        }
        op.stage_ = Stage::Prepare;
        break;
      }
      case Stage::Prepare:
        PrepareSome(op);
        // Activation waits for a later frame even when the last object was prepared in this one.
        if (op.toPrepare_.empty()) op.stage_ = Stage::Ready;
        break;
      case Stage::Ready:
        // A held operation keeps the 0.9 progress it got on reaching Ready, and those queued
        // behind it wait too.
        if (!op.allowSceneActivation) return;
        Activate({op.sceneName_, op.file_, op.buildIndex_, op.inlineScene_}, op.scene());
        op.stage_ = Stage::Done;
        op.done_ = true;
        op.progress_ = 1;
        // The caller may keep the operation for long, so the parsed scene and the template
        // references are let go here.
        op.scene_ = nullptr;
        op.preparedTemplates_.clear();
        // The queue may own the last reference to the operation, so op must not be used after
        // this.
        async_.pop_front();
        return;
      case Stage::Done:
      case Stage::Failed:
        async_.pop_front();
        return;
    }
  } catch (const ContentError& e) {
    // The failure is recorded for whoever holds the operation, which then leaves the queue so the
    // next one can run, before the error goes on out of FrameEnd.
    op.stage_ = Stage::Failed;
    op.error_ = e.what();
    async_.pop_front();
    throw;
  }
  // Objects inside templates are not part of stepsTotal_, so the count stops one short until
  // Ready. With 5 steps it waits at 4, a progress of 0.72, then goes to 5 and 0.9; activation sets
  // the final 1.
  op.stepsDone_ =
      op.stage_ == Stage::Ready ? op.stepsTotal_ : std::min(op.stepsDone_ + 1, op.stepsTotal_ - 1);
  op.progress_ = 0.9f * static_cast<float>(op.stepsDone_) / static_cast<float>(op.stepsTotal_);
}

// Loads the templates the scene places (and those they place), so activation finds them cached.
void SceneManager::PrepareSome(AsyncOperation& op) {
  // At least one object is taken per call, or a setting of 0 would keep the operation in Prepare
  // for good.
  for (std::size_t n = 0; n < std::max<std::size_t>(1, asyncObjectsPerFrame) && !op.toPrepare_.empty(); ++n) {
    const AsyncOperation::PendingObject pending = std::move(op.toPrepare_.back());
    op.toPrepare_.pop_back();
    const nlohmann::json& json = *pending.json;
    if (!json.is_object()) continue;  // the build reports it
    auto name = json.find("name");
    const std::string path = JoinPath(
        pending.path, name != json.end() && name->is_string() ? name->get<std::string>() : "(template)");
    if (auto placed = json.find("template"); placed != json.end() && placed->is_string()) {
      std::shared_ptr<const Template> tmpl;
      try {
        tmpl = resources_.Load<Template>(placed->get<std::string>());
      } catch (const ContentError& e) {
        // The file, path and key given here are those of the object that places the template.
        throw LocateError(e, *pending.file, path, "template");
      }
      // The cache returns the same object for the same path, so comparing addresses is enough.
      // Skipping known templates also ends the walk when templates place each other.
      const bool seen =
          std::any_of(op.preparedTemplates_.begin(), op.preparedTemplates_.end(),
                      [&](const std::shared_ptr<const void>& t) { return t.get() == tmpl.get(); });
      if (!seen) {
        // Holding the template keeps the pointers pushed next valid even if the cache is cleared
        // between frames.
        op.preparedTemplates_.push_back(tmpl);
        op.toPrepare_.push_back({&tmpl->root, &tmpl->file, ""});
      }
    }
    if (auto children = json.find("children"); children != json.end() && children->is_array()) {
      // Children land above the template's root on the stack, so they are prepared before it, in
      // file order.
      for (auto it = children->rbegin(); it != children->rend(); ++it)
        op.toPrepare_.push_back({&*it, pending.file, path});
    }
  }
}

}  // namespace engine
